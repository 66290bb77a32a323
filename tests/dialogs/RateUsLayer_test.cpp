/*
 * Drives the rate-us dialog through its steps by tapping its star items and main button on the
 * fixture's screen. After each tap the tests read the step reached, the app info's rated flags,
 * the count of rate notifications, the platform's recorded calls and whether the dialog is still
 * on the screen. Every test opens the dialog through showRateUs, which keeps a retained pointer in
 * dialog so the getters still work after the dialog leaves its parent. TearDown releases that
 * pointer and clears the sound listener. A derived fixture turns drawing on and saves screenshots
 * of three stages.
 */
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/AlertDialogFixture.h"
#include "dialogs/rate/RateUsLayer.h"
#include "game/events/GameNotifications.h"
#include "game/records/QVAppInfo.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "services/bridge_fakes.h"

USING_NS_CC;

namespace {

// The dialog names no tag of its own: each screen gives one (this is the main menu's).
constexpr int kScreensTag = 102;

// Adds the store page request to the recording platform's call list, so a test can check that the
// last step of the five-star path asked for it.
class StorePlatform : public RecordingPlatform {
public:
    void openRateUrl() override { calls.push_back("openRateUrl"); }
};

} // namespace

class RateUsLayerTest : public AlertDialogTest {
protected:
    // The layer is retained before it is shown because a dismissed dialog leaves its parent, and
    // the tests still read its step and parent afterwards. The tag is set here because the dialog
    // has none of its own. The dialog is shown at z 300, and 0.45 s of frames run before the
    // test's first tap.
    RateUsLayer* showRateUs() {
        RateUsLayer* layer = RateUsLayer::create(__String::create("MainMenu"));
        EXPECT_NE(layer, nullptr);
        layer->retain();
        dialog = layer;
        layer->setTag(kScreensTag);
        layer->show(screen, 300);
        runFor(0.45);
        return layer;
    }
    // The sound test's listener captures a vector that lives in that test's body, so the listener
    // is cleared here and is not left holding it. CC_SAFE_RELEASE does nothing when no dialog was
    // opened.
    void TearDown() override {
        GameSound::setEffectListener(nullptr);
        CC_SAFE_RELEASE(dialog);
        AlertDialogTest::TearDown();
    }
    // The star items are keyed by their star count, so tapStar(5) taps the fifth star at its
    // centre.
    void tapStar(int stars) {
        tap(centreOf(static_cast<Node*>(dialog->getStarItems()->objectForKey(stars))));
    }
    void tapMain() { tap(centreOf(dialog->getMainButton())); }
    static QVAppInfo* appInfo() { return DataSource::getInstance()->getAppInfo(); }

    StorePlatform platform;
    // Counts kNotificationDidRateUs posts: one on the five-star path, and two by the time the
    // feedback path's thanks are closed.
    NotificationLog rated{kNotificationDidRateUs};
    RateUsLayer* dialog = nullptr;
};

// A main tap before any star leaves the step at kRateUsNoStar. isRated turns true only at the
// store tap, and the dialog stays on the screen until its 0.35 s exit has run.
TEST_F(RateUsLayerTest, FiveStarsLeadToTheStoreReviewPage) {
    showRateUs();
    tapMain();
    EXPECT_EQ(dialog->getStep(), kRateUsNoStar) << "nothing to rate before a star is chosen";
    tapStar(5);
    tapMain();
    EXPECT_EQ(dialog->getStep(), kRateUsStoreStep);
    EXPECT_FALSE(appInfo()->isRated());
    tapMain();
    EXPECT_THAT(platform.calls, testing::Contains("openRateUrl"));
    EXPECT_TRUE(appInfo()->isRated());
    EXPECT_TRUE(appInfo()->isRatedFiveStar());
    EXPECT_EQ(rated.received.size(), 1u);
    EXPECT_TRUE(dialog->isDismissing());
    EXPECT_EQ(dialog->getParent(), screen);
    runFor(0.35);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

// One tap ticks feedback item 2. Item 5 is tapped twice, so it ends unticked. The record is marked
// rated when the form is submitted, and the close button is hidden on the thanks step.
TEST_F(RateUsLayerTest, FewerStarsLeadToTheFeedbackFormAndTheThanks) {
    showRateUs();
    tapStar(3);
    tapMain();
    EXPECT_EQ(dialog->getStep(), kRateUsFeedbackStep);
    Node* tick = static_cast<Node*>(dialog->getFeedbackCheckItems()->objectForKey(2));
    Node* text = static_cast<Node*>(dialog->getFeedbackTextItems()->objectForKey(5));
    tap(centreOf(tick));
    tap(centreOf(text));
    tap(centreOf(text));
    EXPECT_TRUE(dialog->isFeedbackChecked(2));
    EXPECT_FALSE(dialog->isFeedbackChecked(5));
    tapMain();
    EXPECT_EQ(dialog->getStep(), kRateUsThanksStep);
    EXPECT_TRUE(appInfo()->isRated());
    EXPECT_FALSE(dialog->getCloseButton()->isVisible());
    tapMain();
    EXPECT_EQ(rated.received.size(), 2u);
    EXPECT_FALSE(appInfo()->isRatedFiveStar());
    EXPECT_EQ(dialog->getParent(), nullptr) << "the thanks close without an animation";
}

// The title has had 0.55 s to settle. A second star swaps its frame in place, starts no action and
// leaves it at the same position. The step then equals the star count, 4.
TEST_F(RateUsLayerTest, ChangingTheStarsChangesTheTitleWithoutSlidingItInAgain) {
    showRateUs();
    tapStar(2);
    runFor(0.55);
    Sprite* title = dialog->getTitleSprite();
    ASSERT_NE(title, nullptr);
    const Vec2 rest = title->getPosition();
    tapStar(4);
    EXPECT_EQ(dialog->getTitleSprite(), title);
    EXPECT_EQ(title->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(title->getPosition(), rest);
    EXPECT_EQ(title->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("GoogleRateLayer/title_4.png"));
    EXPECT_EQ(dialog->getStep(), 4);
}

// Closing after a star but before the main button leaves isRated false and posts nothing.
TEST_F(RateUsLayerTest, ClosingEarlyRecordsNothing) {
    showRateUs();
    tapStar(1);
    tap(centreOf(dialog->getCloseButton()));
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(appInfo()->isRated());
    EXPECT_TRUE(rated.received.empty());
}

// The click sounds: the close and cancel buttons and the store button click; the stars, the
// feedback items and the main button's other steps are silent.
TEST_F(RateUsLayerTest, OnlyClosingAndTheStoreButtonClick) {
    // Each case pairs a label for failure messages with the taps to play and the number of button
    // clicks expected from them.
    struct Case {
        const char* path;
        std::function<void()> play;
        int clicks;
    };
    const Case cases[] = {
        {"stars, the store step, the store",
         [this] {
             tapStar(2);
             tapStar(5);
             tapMain();
             tapMain();
         },
         1},
        {"stars, feedback ticked, submitted, done",
         [this] {
             tapStar(3);
             tapMain();
             tap(centreOf(static_cast<Node*>(dialog->getFeedbackCheckItems()->objectForKey(2))));
             tap(centreOf(static_cast<Node*>(dialog->getFeedbackTextItems()->objectForKey(5))));
             tapMain();
             tapMain();
         },
         0},
        {"a star, then cancel on the feedback step",
         [this] {
             tapStar(1);
             tapMain();
             tap(centreOf(dialog->getCloseButton()));
         },
         1},
    };
    // Effects are switched on because with sound off the listener would hear nothing, and every
    // count would pass as zero.
    settings()->setEffectSoundOn(true);
    std::vector<std::string> heard;
    // Dropped again by the fixture's TearDown.
    GameSound::setEffectListener([&heard](const std::string& file) { heard.push_back(file); });
    // Each case releases and nulls the previous dialog and opens a fresh one. heard is cleared
    // after the dialog opens, so only the case's own taps are counted. The closing 0.5 s lets the
    // dismissal finish before the next case.
    for (const Case& c : cases) {
        CC_SAFE_RELEASE_NULL(dialog);
        showRateUs();
        heard.clear();
        c.play();
        EXPECT_EQ(heard, std::vector<std::string>(c.clicks, GameSound::getEffectFile(kSoundButton)))
            << c.path;
        runFor(0.5);
    }
}

class RateUsLayerPictureTest : public RateUsLayerTest {
protected:
    // drawing is set before the base SetUp runs, so it is already on while the base class sets up.
    void SetUp() override {
        drawing = true;
        RateUsLayerTest::SetUp();
    }
};

TEST_F(RateUsLayerPictureTest, Screenshots) {
    showRateUs();
    screenshot("rate_us_stars");
    tapStar(3);
    runFor(0.6);
    screenshot("rate_us_three_stars");
    tapMain();
    tap(centreOf(static_cast<Node*>(dialog->getFeedbackCheckItems()->objectForKey(3))));
    screenshot("rate_us_feedback");
}
