/*
 * Tests CCLayerAlertBase through SampleAlert, a small dialog that supplies a background, a mask
 * opacity and one centred button. SampleAlert logs taps and its own removal into a vector the test
 * owns. The fixture opens it on the AlertDialogTest screen with show() and steps time to check
 * each animation style's entrance and exit. It also checks that the menu stays disabled while they
 * run, that touches are swallowed, and how the button builders and background replacement behave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlertDialogFixture.h"
#include "dialogs/base/CCLayerAlertBase.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/resources/QVResourcesManager.h"

USING_NS_CC;

namespace {

constexpr const char* kBackground = "Game/MagicFishLayerBG.pvr.ccz";
constexpr const char* kButtonFrame = "Game/forbid.png";

// A dialog with one button that counts its taps, and that notes its own removal.
class SampleAlert : public CCLayerAlertBase {
public:
    // _log and _maskOpacity are set and the style chosen before init() runs, so the overrides
    // already see them. On a failed init the object is deleted and nullptr returned; otherwise it
    // is autoreleased.
    static SampleAlert* create(int style, std::vector<std::string>* log, GLubyte maskOpacity = 178) {
        auto* alert = new SampleAlert();
        alert->_log = log;
        alert->_maskOpacity = maskOpacity;
        alert->setAnimationStyle(style);
        if (!alert->init()) {
            delete alert;
            return nullptr;
        }
        alert->autorelease();
        return alert;
    }

    bool init() override {
        if (!CCLayerAlertBase::init()) return false;
        button = MenuItemNormalSprite::create(createPaddedButtonNode(kButtonFrame, false), this,
                                              menu_selector(SampleAlert::onButton), 0);
        // The button is centred in the alert's size, so centreOf(button) lands on it once the
        // content has settled.
        button->setPosition(Vec2(getAlertSize().width / 2, getAlertSize().height / 2));
        getMenu()->addChild(button);
        return true;
    }
    Sprite* createBackground() override {
        return quoveras::QVResourcesManager::getInstance()->createSprite(kBackground);
    }
    GLubyte getMaskOpacity() override { return _maskOpacity; }
    // Logs after the base removal, so the log's last entry tells the test the dialog is gone and
    // the entry count shows how many removals happened.
    void removeSelf() override {
        CCLayerAlertBase::removeSelf();
        _log->push_back("removed");
    }
    void onButton(Ref*) { _log->push_back("tapped"); }

    MenuItemNormalSprite* button = nullptr;

private:
    std::vector<std::string>* _log = nullptr;
    GLubyte _maskOpacity = 178;
};

} // namespace

class CCLayerAlertBaseTest : public AlertDialogTest {
protected:
    void SetUp() override {
        AlertDialogTest::SetUp();
        // Loads the Game sprite frames that the button frame lookups below depend on; TearDown
        // removes them again.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/GameLayer/Game.plist");
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("Game/GameLayer/Game.plist");
        AlertDialogTest::TearDown();
    }

    SampleAlert* open(int style, GLubyte maskOpacity = 178) {
        alert = SampleAlert::create(style, &log, maskOpacity);
        alert->show(screen, 5);
        return alert;
    }
    // True only while the last log entry is removed, so a tap logged after removal would make it
    // false.
    bool removed() const { return !log.empty() && log.back() == "removed"; }

    SampleAlert* alert = nullptr;
    std::vector<std::string> log;
};

TEST_F(CCLayerAlertBaseTest, BuildsMaskContentAndMenuAroundTheBackground) {
    // Created but not shown, the mask starts transparent, window-sized and centred. The alert size
    // is the background's content size times 1.6, so a 100 x 50 background gives 160 x 80.
    alert = SampleAlert::create(kAlertAnimationPop, &log);
    const Size window = director->getWinSize();
    LayerColor* mask = alert->getMask();
    EXPECT_EQ(mask->getColor(), Color3B::BLACK);
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_EQ(mask->getContentSize(), window);
    EXPECT_EQ(mask->getPosition(), Vec2(window.width / 2, window.height / 2));

    Sprite* background = alert->getBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), 1.6f);
    const Size shown = background->getContentSize() * 1.6f;
    EXPECT_EQ(alert->getAlertSize(), shown);
    EXPECT_EQ(alert->getContentSizeValue(), shown);
    EXPECT_EQ(alert->getContent()->getPosition(), Vec2(window.width / 2, window.height / 2));
    EXPECT_EQ(alert->getMenu()->getParent(), alert->getContent());
    EXPECT_FALSE(alert->isShowing());
    EXPECT_FALSE(alert->isDismissing());
    EXPECT_TRUE(alert->isAnimated());
}

TEST_F(CCLayerAlertBaseTest, PopStyleIgnoresDismissUntilShownThenClosesInThreeTenths) {
    open(kAlertAnimationPop);
    EXPECT_EQ(alert->getParent(), screen);
    // show() places the layer at (240, 400), the centre of the 480 x 800 design, and disables the
    // menu during the entrance.
    EXPECT_EQ(alert->getPosition(), Vec2(240, 400));
    EXPECT_TRUE(alert->isShowing());
    EXPECT_FALSE(alert->getMenu()->isEnabled());
    runFor(0.2);
    // 0.2 s in, the pop has overshot to a scale of about 1.1.
    EXPECT_NEAR(alert->getContent()->getScale(), 1.1f, 0.02f);
    alert->dismiss(true);
    EXPECT_FALSE(alert->isDismissing()) << "a dismiss during the entrance is ignored";
    // By 0.41 s the entrance is over: scale 1, mask at 178, and the menu on.
    runFor(0.21);
    EXPECT_FALSE(alert->isShowing());
    EXPECT_TRUE(alert->getMenu()->isEnabled());
    EXPECT_FLOAT_EQ(alert->getContent()->getScale(), 1.0f);
    EXPECT_EQ(alert->getMask()->getOpacity(), 178);

    alert->dismiss(true);
    EXPECT_TRUE(alert->isDismissing());
    EXPECT_FALSE(alert->getMenu()->isEnabled());
    // A second dismiss while closing is ignored. The dialog is still parented at 0.28 s and
    // removed by 0.31 s, exactly once.
    alert->dismiss(true);
    runFor(0.28);
    EXPECT_EQ(alert->getParent(), screen);
    runFor(0.03);
    EXPECT_TRUE(removed());
    EXPECT_EQ(log, (std::vector<std::string>{"removed"})) << "removed once";
    EXPECT_EQ(screen->getChildrenCount(), 0);
}

TEST_F(CCLayerAlertBaseTest, TopStyleDropsInAndLeavesUpwardsInSlides) {
    open(kAlertAnimationTop);
    const Size window = director->getWinSize();
    // The top style starts one and a half window heights up, above the window, and settles on
    // getShowPosition between 0.44 s and 0.46 s.
    EXPECT_EQ(alert->getContent()->getPosition(), Vec2(window.width / 2, window.height * 1.5f));
    runFor(0.44);
    EXPECT_TRUE(alert->isShowing());
    runFor(0.02);
    EXPECT_FALSE(alert->isShowing());
    EXPECT_EQ(alert->getContent()->getPosition(), alert->getShowPosition());

    alert->dismiss(true);
    runFor(0.3);
    // 0.3 s into the exit, the content is above its rest and not yet removed; removal comes before
    // 0.46 s.
    EXPECT_GT(alert->getContent()->getPositionY(), alert->getShowPosition().y);
    EXPECT_FALSE(removed());
    runFor(0.16);
    EXPECT_TRUE(removed());
}

TEST_F(CCLayerAlertBaseTest, SlideStylesStartOutsideTheWindowAndRestWhereTheyShould) {
    const Size window = director->getWinSize();
    struct Case {
        int style;
        Vec2 start;
        Vec2 rest;
    };
    const Vec2 centre(window.width / 2, window.height / 2);
    // Left starts half a window width left of the origin, right at 1.5 widths, and bottom one
    // window height below the centre, so each starts one window away from the centre. All rest at
    // the centre within 0.46 s and leave within another 0.46 s.
    const std::vector<Case> cases = {
        {kAlertAnimationLeft, Vec2(-window.width / 2, centre.y), centre},
        {kAlertAnimationRight, Vec2(window.width * 1.5f, centre.y), centre},
        {kAlertAnimationBottom, Vec2(centre.x, centre.y - window.height), centre},
    };
    for (const Case& c : cases) {
        log.clear();
        open(c.style);
        EXPECT_EQ(alert->getContent()->getPosition(), c.start) << c.style;
        runFor(0.46);
        EXPECT_FALSE(alert->isShowing()) << c.style;
        EXPECT_EQ(alert->getContent()->getPosition(), c.rest) << c.style;
        alert->dismiss(true);
        runFor(0.46);
        EXPECT_TRUE(removed()) << c.style;
    }
}

TEST_F(CCLayerAlertBaseTest, WithoutAnAnimationItShowsAndClosesAtOnce) {
    // Styles 0 and 9 both show at once: there is no showing phase, the menu is on, the mask is
    // already at 178, and dismiss removes the dialog without waiting.
    for (int style : {0, 9}) {
        log.clear();
        open(style);
        EXPECT_FALSE(alert->isShowing()) << style;
        EXPECT_TRUE(alert->getMenu()->isEnabled()) << style;
        EXPECT_EQ(alert->getMask()->getOpacity(), 178) << style;
        alert->dismiss(true);
        EXPECT_TRUE(removed()) << style;
    }
    log.clear();
    open(kAlertAnimationPop);
    runFor(0.41);
    // dismiss(false) on an animated style also removes the dialog at once.
    alert->dismiss(false);
    EXPECT_TRUE(removed());
}

TEST_F(CCLayerAlertBaseTest, EntranceEndsOnTheDialogsOwnMaskOpacity) {
    for (GLubyte opacity : {GLubyte(178), GLubyte(216)}) {
        for (int style : {kAlertAnimationPop, kAlertAnimationTop}) {
            log.clear();
            open(style, opacity);
            runFor(0.46);
            // The entrance ends on whatever getMaskOpacity returns, 178 or 216, for both the pop
            // and the top entrance.
            EXPECT_EQ(alert->getMask()->getOpacity(), opacity) << style;
            alert->dismiss(false);
        }
    }
}

TEST_F(CCLayerAlertBaseTest, SwallowsEveryTouchAndTakesButtonTapsOnlyOnceShown) {
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Counts touch begins that reach the screen below the dialog. The comma expression increments
    // the count, then claims the touch.
    listener->onTouchBegan = [&below](Touch*, Event*) { return ++below, true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);

    open(kAlertAnimationTop);
    runFor(0.2);
    // At 0.2 s the entrance is still running, so the button ignores the tap.
    tap(centreOf(alert->button));
    EXPECT_TRUE(log.empty()) << "the menu is disabled during the entrance";
    runFor(0.3);
    tap(Vec2(20, 20));
    EXPECT_EQ(below, 0) << "the dimmed area keeps the touch from the screen";
    tap(centreOf(alert->button));
    EXPECT_EQ(log, (std::vector<std::string>{"tapped"}));

    alert->dismiss(true);
    runFor(0.5);
    ASSERT_TRUE(removed());
    // After removal the same point reaches the screen's listener, so the count becomes 1.
    tap(Vec2(20, 20));
    EXPECT_EQ(below, 1) << "gone, it takes nothing";
}

TEST_F(CCLayerAlertBaseTest, ButtonBuildersPadAndTintTheirFrames) {
    alert = SampleAlert::create(kAlertAnimationPop, &log);
    const Size frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kButtonFrame)->getOriginalSize();
    Node* padded = alert->createPaddedButtonNode(kButtonFrame, false);
    ASSERT_NE(padded, nullptr);
    // Padding adds 25 to each dimension of the frame's original size. The smaller variant scales
    // the frame by 0.93 first, so a 100-wide frame gives 118.
    EXPECT_EQ(padded->getContentSize(), Size(frame.width + 25, frame.height + 25));
    Node* smaller = alert->createPaddedButtonNode(kButtonFrame, true);
    EXPECT_NEAR(smaller->getContentSize().width, frame.width * 0.93f + 25, 0.01f);
    EXPECT_TRUE(padded->isCascadeOpacityEnabled());
    // A null name or a frame not in the cache yields nullptr.
    EXPECT_EQ(alert->createPaddedButtonNode(nullptr, false), nullptr);
    EXPECT_EQ(alert->createPaddedButtonNode("Game/noSuchFrame.png", false), nullptr);

    for (bool grey : {false, true}) {
        for (Sprite* button : {alert->createButtonSprite("Game/ScoreBG.png", kButtonFrame, grey),
                               alert->createButtonSprite2("Game/ScoreBG.png", kButtonFrame, grey)}) {
            ASSERT_NE(button, nullptr);
            ASSERT_EQ(button->getChildrenCount(), 1);
            Node* text = button->getChildren().at(0);
            EXPECT_EQ(text->getLocalZOrder(), 1);
            // The text child sits at z 1, 3 frame pixels (3 / 1.6 = 1.875 design units) right of
            // centre and vertically centred. Grey tints both sprite and text to 128, 128, 128;
            // otherwise both stay white.
            EXPECT_EQ(text->getPosition(), Vec2(button->getContentSize().width / 2 + 3 / 1.6f,
                                                button->getContentSize().height / 2));
            const Color3B expected = grey ? Color3B(128, 128, 128) : Color3B::WHITE;
            EXPECT_EQ(button->getColor(), expected);
            EXPECT_EQ(text->getColor(), expected);
        }
    }
    // Only createButtonSprite is checked with a null background name and a missing text frame, and
    // both give nullptr.
    EXPECT_EQ(alert->createButtonSprite(nullptr, kButtonFrame, false), nullptr);
    EXPECT_EQ(alert->createButtonSprite("Game/ScoreBG.png", "Game/noSuchFrame.png", false), nullptr);
}

TEST_F(CCLayerAlertBaseTest, ChangingTheBackgroundResizesTheContentAndAMissingFileKeepsIt) {
    alert = SampleAlert::create(kAlertAnimationPop, &log);
    Sprite* old = alert->getBackground();
    // The new background replaces the old one at z 0 under the content, and the alert and content
    // sizes follow its size times 1.6.
    alert->changeBackground(__String::create("Game/GameBG.webp"));
    Sprite* replaced = alert->getBackground();
    ASSERT_NE(replaced, old);
    EXPECT_EQ(replaced->getParent(), alert->getContent());
    EXPECT_EQ(replaced->getLocalZOrder(), 0);
    EXPECT_EQ(alert->getAlertSize(), replaced->getContentSize() * 1.6f);
    EXPECT_EQ(alert->getContentSizeValue(), alert->getAlertSize());

    // A null name, an empty name or a missing file each leave the current background in place.
    for (__String* name :
         {static_cast<__String*>(nullptr), __String::create(""), __String::create("Game/none.webp")}) {
        alert->changeBackground(name);
        EXPECT_EQ(alert->getBackground(), replaced);
    }
}
