/*
 * Checks the new player gift dialog. Building it credits the gift to the shared user once, and
 * either of its two buttons reports one claim point to the delegate and disables the menu. The
 * dialog then still closes and unloads its art. openGift attaches the recorder, shows the dialog
 * and waits out its entrance before a test taps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/newuser/NewUserLayer.h"
#include "dialogs/store_spin_fixture.h"

USING_NS_CC;

namespace {

class ClaimRecorder : public NewUserLayerDelgate {
public:
    // Records each reported world point, so a test can count claims and check where the coins
    // start.
    void newUserLayerDidClaimGold(Vec2 worldPoint) override { points.push_back(worldPoint); }
    std::vector<Vec2> points;
};

class NewUserTest : public StoreSpinScreenTest {
protected:
    NewUserTest() { drawFrames = true; }

    NewUserLayer* openGift() {
        NewUserLayer* gift = NewUserLayer::create();
        EXPECT_NE(gift, nullptr);
        gift->setDelegate(&recorder);
        gift->setTag(NewUserLayer::kTag);
        gift->show(screen, 6);
        // Half a second lets the entrance finish, which is why isShowing is expected to be false
        // after it.
        runFor(0.5);
        EXPECT_FALSE(gift->isShowing());
        return gift;
    }
    // The menu's items in the order they were added: the close button, then the claim button.
    static MenuItem* button(NewUserLayer* gift, int index) {
        return static_cast<MenuItem*>(gift->getMenu()->getChildren().at(index));
    }

    ClaimRecorder recorder;
};

TEST_F(NewUserTest, BuildingTheDialogCreditsTheGiftOncePerPlayer) {
    user()->addGold(5);
    NewUserLayer::create();
    // 5 gold added beforehand plus the gift gives 105. The second create leaves it at 105 because
    // the user record is marked as rewarded.
    EXPECT_EQ(user()->getGold(), 105);
    EXPECT_TRUE(user()->getDidRewardsGoldOfNewUser());
    NewUserLayer::create();
    EXPECT_EQ(user()->getGold(), 105);
}

TEST_F(NewUserTest, EitherButtonStartsTheCoinsOnceAndTheListenerClosesIt) {
    for (int index : {0, 1}) {
        NewUserLayer* gift = openGift();
        if (index == 1) screenshot("new_user_gift");
        tap(button(gift, index));
        ASSERT_EQ(recorder.points.size(), 1u) << index;
        const Size size = gift->getContentSizeValue();
        // The start point is the content's top centre, lowered by 53 art pixels over 1.6,
        // converted to world space.
        const Vec2 expected =
            gift->getContent()->convertToWorldSpace(Vec2(size.width / 2, size.height - 53 / 1.6f));
        EXPECT_NEAR(recorder.points[0].x, expected.x, 0.01);
        EXPECT_NEAR(recorder.points[0].y, expected.y, 0.01);
        EXPECT_FALSE(gift->getMenu()->isEnabled());
        // The other button is tapped to show that the disabled menu ignores it.
        tap(button(gift, 1 - index));
        EXPECT_EQ(recorder.points.size(), 1u) << "a second press does nothing";

        gift->dismiss(true);
        runFor(0.5);
        EXPECT_EQ(screen->getChildByTag(NewUserLayer::kTag), nullptr);
        EXPECT_FALSE(frameLoaded("newUserLayer/goldBig.png"));
        // Cleared so the next pass can again expect exactly one point.
        recorder.points.clear();
    }
}

} // namespace
