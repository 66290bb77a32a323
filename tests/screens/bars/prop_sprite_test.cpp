/*
 * Tests the prop button in the bottom bar: whether it takes taps, what it shows for the prop's
 * count, and its count-up and selected effects. Each button is built by button, which puts a
 * PropSprite for a prop type into a menu at (240, 100) and counts its callbacks, so a tap at that
 * point reaches it. The tests change the prop's record through the fixture and then ask the button
 * to refresh or count up. They read the badge, the gold sign and the armature children the button
 * adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cocostudio/CocoStudio.h"
#include "dialogs/widgets/PropSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"
#include "screens/bars/bars_fixture.h"

USING_NS_CC;

namespace {

class PropSpriteTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/BottomLayer/BottomLayer.plist");
        menu = Menu::create();
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
    }

    PropSprite* button(int propType) {
        // Only the prop type is given here; the callback is set afterwards so that each test can
        // count taps.
        PropSprite* item = PropSprite::create(propType, nullptr, nullptr);
        item->setCallback([this](Ref*) { ++taps; });
        item->setPosition(Vec2(240, 100));
        menu->addChild(item);
        return item;
    }
    static std::string badgeText(PropSprite* item) {
        // An absent badge and a hidden badge both read as "", so tests need not tell the two
        // apart.
        return item->getCountBadge() && item->getCountBadge()->isVisible()
                   ? item->getCountBadge()->getString()
                   : "";
    }
    static bool goldSignShown(PropSprite* item) {
        return item->getGoldAdd() && item->getGoldAdd()->isVisible();
    }
    // Armatures of the count increase currently on the button.
    static int sparklesOn(PropSprite* item) {
        int count = 0;
        // Adds one for each child that is an Armature.
        for (Node* child : item->getChildren())
            count += dynamic_cast<cocostudio::Armature*>(child) != nullptr;
        return count;
    }

    Menu* menu = nullptr;
    int taps = 0;
};

} // namespace

TEST_F(PropSpriteTest, LockedPropShowsOnlyTheLockAndTakesNoTap) {
    // A locked prop builds a disabled button with neither a badge nor a gold sign.
    prop(kPropRocket)->setPropState(PropData::kLocked);
    PropSprite* item = button(kPropRocket);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->getCountBadge(), nullptr);
    EXPECT_EQ(item->getGoldAdd(), nullptr);
    tap(Vec2(240, 100));
    EXPECT_EQ(taps, 0);
}

TEST_F(PropSpriteTest, BadgeOrGoldSignByCount) {
    // A count of 0 shows the gold sign and no badge. Any positive count shows its digits instead,
    // up to three digits in these cases.
    struct Case {
        int count;
        std::string badge;
        bool goldSign;
    } cases[] = {{0, "", true}, {3, "3", false}, {12, "12", false}, {105, "105", false}};
    for (const Case& c : cases) {
        unlockWithCount(kPropBomb, c.count);
        PropSprite* item = button(kPropBomb);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_EQ(badgeText(item), c.badge) << c.count;
        EXPECT_EQ(goldSignShown(item), c.goldSign) << c.count;
        if (item->getCountBadge()) {
            // Right edge 2 art pixels (1.25 units) inside the button, whatever the digits.
            const Rect box = item->getCountBadge()->getBoundingBox();
            EXPECT_NEAR(box.getMaxX(), item->getContentSize().width - 1.25f, 0.01f) << c.count;
        }
    }
    unlockWithCount(kPropBomb, 3);
    PropSprite* item = button(kPropBomb);
    // Lowering the count and calling refreshCount updates the button at once. The button stays
    // enabled, so a tap at zero count still reaches the callback.
    prop(kPropBomb)->setPropCount(0);
    item->refreshCount();
    EXPECT_TRUE(goldSignShown(item)) << "a count that went down shows at once";
    EXPECT_EQ(badgeText(item), "");
    tap(Vec2(240, 100));
    EXPECT_EQ(taps, 1);
}

TEST_F(PropSpriteTest, CountIncreaseStepsWithEffectAndReenables) {
    unlockWithCount(kPropShuffle, 0);
    PropSprite* item = button(kPropShuffle);
    // Users of armature 5 before any effect, so the test can check that the effects give them
    // back.
    const int sparkleUsers = armatureUsers(5);
    prop(kPropShuffle)->setPropCount(3);
    // Counts from 0 towards 3 one step at a time. During the count-up the button is disabled and
    // the gold sign is hidden.
    item->startCountIncrease();
    EXPECT_TRUE(item->isIncreasing());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_FALSE(goldSignShown(item));
    std::vector<std::string> seen;
    // The reads come after 0.25, 0.45 and 0.65 s in all, and each finds one more step and an
    // effect on the button.
    for (double wait : {0.25, 0.2, 0.2}) {
        runFor(wait);
        seen.push_back(badgeText(item));
        EXPECT_GE(sparklesOn(item), 1) << "each step plays the increase effect";
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(item->isIncreasing());
    EXPECT_FALSE(item->isEnabled());
    runFor(0.4);
    EXPECT_TRUE(item->isEnabled()) << "0.4 s after the last step";
    runFor(0.2);
    EXPECT_EQ(sparklesOn(item), 0);
    EXPECT_EQ(armatureUsers(5), sparkleUsers) << "every effect unloaded its armature";
}

// A prop bought from 0 gets its badge with the purchase: it stands in its place from the first
// frame, before the first step counts it up.
TEST_F(PropSpriteTest, ABadgeMadeForAnIncreaseStandsInPlaceFromItsFirstFrame) {
    unlockWithCount(kPropBomb, 0);
    PropSprite* item = button(kPropBomb);
    prop(kPropBomb)->setPropCount(3);
    item->startCountIncrease();
    // One frame is enough for the new badge to read "0" in its final place.
    step();
    ASSERT_EQ(badgeText(item), "0");
    const Rect box = item->getCountBadge()->getBoundingBox();
    EXPECT_NEAR(box.getMaxX(), item->getContentSize().width - 1.25f, 0.01f);
    // 13 art pixels up, at the 1.6 art pixels per unit given by 2 pixels = 1.25 units.
    EXPECT_NEAR(box.getMidY(), 13 / 1.6f, 0.01f);
}

TEST_F(PropSpriteTest, IncreaseAskedAgainOnlyRaisesTheTarget) {
    unlockWithCount(kPropRocket, 1);
    PropSprite* item = button(kPropRocket);
    prop(kPropRocket)->setPropCount(2);
    // The first count-up runs from 1 towards 2, and 0.1 s later the target is raised to 4 while it
    // is still running.
    item->startCountIncrease();
    runFor(0.1);
    prop(kPropRocket)->setPropCount(4);
    // A second call during a count-up only raises the target, so 0.65 s later the badge reads 4
    // and the count-up has ended.
    item->startCountIncrease();
    runFor(0.65);
    EXPECT_EQ(badgeText(item), "4");
    EXPECT_FALSE(item->isIncreasing());
}

TEST_F(PropSpriteTest, SelectedLookHidesTheBadgeAndUnloadsWhenHidden) {
    unlockWithCount(kPropMagicFish, 2);
    PropSprite* item = button(kPropMagicFish);
    const int users = armatureUsers(4);
    item->showSelected();
    // Calling showSelected twice adds one armature user, not two.
    item->showSelected();
    ASSERT_NE(item->getSelectedArmature(), nullptr);
    EXPECT_EQ(badgeText(item), "");
    EXPECT_EQ(armatureUsers(4), users + 1);
    // hideSelected drops the armature and gives back its user.
    item->hideSelected();
    EXPECT_EQ(item->getSelectedArmature(), nullptr);
    EXPECT_EQ(armatureUsers(4), users);
}

TEST_F(PropSpriteTest, NoRecordNoButton) {
    // create returns null for these types, so callers must check the result.
    EXPECT_EQ(PropSprite::create(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(PropSprite::create(5, nullptr, nullptr), nullptr);
}
