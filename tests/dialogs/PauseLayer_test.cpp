/*
 * Checks the pause column: its layout and the switch states it opens with, the staggered slide-in
 * during which taps are ignored, and how an outside tap, resume and home each end it. It also
 * checks what each switch changes in the settings, the audio and the platform. open shows the
 * layer with a recording delegate. openSettled also waits 0.76 s, the 0.31 s plus 0.45 s that the
 * slide-in test needs before the home button is in place. The audio checks read the mixer's
 * playing channels and the engine's music state.
 */
#include <SDL_mixer.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AlertDialogFixture.h"
#include "SimpleAudioEngine.h"
#include "dialogs/pause/PauseLayer.h"
#include "game/sound/GameSound.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "services/bridge_fakes.h"

USING_NS_CC;
using CocosDenshion::SimpleAudioEngine;

namespace {

class HomeRecorder : public PauseLayerDelegate {
public:
    // Counts home requests only; the layer does not close on home by itself.
    void pauseLayerHomeAction() override { ++homes; }
    int homes = 0;
};

} // namespace

class PauseLayerTest : public AlertDialogTest {
protected:
    void TearDown() override {
        // Ends the shared audio engine after each test, so the next getInstance builds a new one.
        SimpleAudioEngine::end();
        AlertDialogTest::TearDown();
    }

    PauseLayer* open() {
        pause = PauseLayer::create();
        pause->setDelegate(&delegate);
        pause->setTag(PauseLayer::kTag);
        pause->show(screen, 30);
        return pause;
    }
    PauseLayer* openSettled() {
        open();
        runFor(0.76);
        return pause;
    }
    bool closed() const { return screen->getChildByTag(PauseLayer::kTag) == nullptr; }
    void tapItem(MenuItem* item) { tap(centreOf(item)); }
    // Mix_Playing(-1) counts all mixer channels that are playing, so a single click reads as 1.
    static int effectsPlaying() { return Mix_Playing(-1); }
    static bool musicPlaying() { return SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(); }

    RecordingPlatform platform;
    HomeRecorder delegate;
    PauseLayer* pause = nullptr;
};

TEST_F(PauseLayerTest, ColumnStandsAboveThePauseButtonAndOpensOnTheCurrentSettings) {
    settings()->setEffectSoundOn(false);
    settings()->setBackgroundSoundOn(true);
    settings()->setOneClicked(true);
    openSettled();
    // Index 1 is the switch's second image, the one used while effects are off.
    EXPECT_EQ(pause->getEffectsSwitch()->getSelectedIndex(), 1u) << "effects off: the closed icon";
    EXPECT_EQ(pause->getMusicSwitch()->getSelectedIndex(), 0u);
    EXPECT_EQ(pause->getOneTapSwitch()->getSelectedIndex(), 0u);

    // Device class 7: art pixels 64 and 57, 183, 296, 409, 522 over 1.6, raised by 30 for class 8 only.
    const std::vector<MenuItem*> column = {pause->getResumeButton(), pause->getEffectsSwitch(),
                                           pause->getMusicSwitch(), pause->getOneTapSwitch(),
                                           pause->getHomeButton()};
    const float heights[] = {57, 183, 296, 409, 522};
    for (size_t i = 0; i < column.size(); ++i) {
        // Every item sits at x 40. For example, the effects switch sits at y 183 / 1.6 = 114.375.
        EXPECT_NEAR(column[i]->getPositionX(), 40.0f, 0.01f) << i;
        EXPECT_NEAR(column[i]->getPositionY(), heights[i] / 1.6f, 0.01f) << i;
    }
    EXPECT_EQ(pause->getMask()->getOpacity(), PauseLayer::kMaskOpacity);
}

TEST_F(PauseLayerTest, ColumnSlidesInOneButtonAfterAnotherWhileTapsAreIgnored) {
    open();
    MenuItem* effects = pause->getEffectsSwitch();
    MenuItem* home = pause->getHomeButton();
    // Items start left of the screen edge and slide right to x 40.
    EXPECT_LT(effects->getPositionX(), 0.0f);
    runFor(0.31);
    EXPECT_NEAR(effects->getPositionX(), 40.0f, 0.01f);
    EXPECT_GT(std::abs(home->getPositionX() - 40.0f), 1.0f) << "home arrives last";
    // A point away from the column. During the entrance it must neither close the layer nor end
    // its showing state.
    tap(Vec2(300, 400));
    EXPECT_FALSE(closed()) << "a tap during the entrance does nothing";
    EXPECT_TRUE(pause->isShowing());
    runFor(0.45);
    EXPECT_FALSE(pause->isShowing());
    EXPECT_NEAR(home->getPositionX(), 40.0f, 0.01f);

    // After the entrance, the same outside tap starts the exit, which completes between 0.38 and
    // 0.41 s.
    tap(Vec2(300, 400));
    EXPECT_TRUE(pause->isDismissing());
    runFor(0.38);
    EXPECT_FALSE(closed());
    runFor(0.03);
    EXPECT_TRUE(closed());
    EXPECT_EQ(delegate.homes, 0);
}

TEST_F(PauseLayerTest, ResumeClosesAndHomeAsksTheScreen) {
    openSettled();
    tapItem(pause->getHomeButton());
    EXPECT_EQ(delegate.homes, 1);
    EXPECT_FALSE(pause->isDismissing()) << "home leaves the closing to the screen";
    tapItem(pause->getResumeButton());
    EXPECT_TRUE(pause->isDismissing());
    tapItem(pause->getHomeButton());
    EXPECT_EQ(delegate.homes, 1) << "the menu is off while closing";
    runFor(0.41);
    EXPECT_TRUE(closed());
}

TEST_F(PauseLayerTest, EffectsSwitchClicksOnlyWhenTurnedOnAndSetsTheAdVolume) {
    settings()->setEffectSoundOn(true);
    openSettled();
    // Drops the calls made while opening, so only the switch's own calls are checked.
    platform.takeCalls();
    // Through the engine: the mixer may be closed by an earlier test's end.
    ASSERT_TRUE(SimpleAudioEngine::getInstance()->willPlayBackgroundMusic())
        << "tests need SDL_AUDIODRIVER=dummy";
    // Stopped first, so the count reads 0 unless the switch itself plays a sound.
    SimpleAudioEngine::getInstance()->stopAllEffects();
    tapItem(pause->getEffectsSwitch());
    EXPECT_FALSE(settings()->isEffectSoundOn());
    EXPECT_EQ(effectsPlaying(), 0) << "switching effects off is silent";
    // Turning effects off sends setAppMuted 1 to the platform; turning them back on sends
    // setAppMuted 0.
    EXPECT_THAT(platform.takeCalls(), ::testing::Contains("setAppMuted 1"));

    tapItem(pause->getEffectsSwitch());
    EXPECT_TRUE(settings()->isEffectSoundOn());
    EXPECT_EQ(effectsPlaying(), 1) << "switching them on clicks";
    EXPECT_THAT(platform.takeCalls(), ::testing::Contains("setAppMuted 0"));
}

TEST_F(PauseLayerTest, MusicSwitchStartsTheGameMusicAtOnceAndStopsIt) {
    settings()->setBackgroundSoundOn(false);
    // Music is stopped beforehand, so musicPlaying can only turn true through the switch.
    GameSound::getInstance()->stopBackgroundMusic();
    openSettled();
    tapItem(pause->getMusicSwitch());
    EXPECT_TRUE(settings()->isBackgroundSoundOn());
    EXPECT_TRUE(musicPlaying()) << "at once";

    tapItem(pause->getMusicSwitch());
    EXPECT_FALSE(settings()->isBackgroundSoundOn());
    EXPECT_FALSE(musicPlaying());
}

TEST_F(PauseLayerTest, OneTapSwitchFollowsItsItem) {
    settings()->setOneClicked(false);
    openSettled();
    tapItem(pause->getOneTapSwitch());
    // Each tap flips the setting.
    EXPECT_TRUE(settings()->isOneClicked());
    tapItem(pause->getOneTapSwitch());
    EXPECT_FALSE(settings()->isOneClicked());
}

class PauseLayerScreenshot : public PauseLayerTest {
protected:
    PauseLayerScreenshot() { drawing = true; }
};

TEST_F(PauseLayerScreenshot, Settled) {
    auto* background = Sprite::create("Game/GameBG.webp");
    // Scaled by 1.6, centred at (240, 400) and added at z -1, so it draws behind the dialog.
    background->setScale(1.6f);
    background->setPosition(Vec2(240, 400));
    screen->addChild(background, -1);
    settings()->setEffectSoundOn(false);
    openSettled();
    screenshot("PauseLayer");
}
