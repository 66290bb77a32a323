/*
 * Tests the settings panel opened over the fixture's scene. A helper creates it with a delegate
 * that logs the rate and language calls, shows it at z-order 4 and waits 0.5 s for it to slide in.
 * The fixture's platform records the bridge's calls and holds the banner and privacy-options
 * flags, which each case sets before the layer is created. Menu items are found by their order in
 * the menu, and link art is identified by matching sprite frames against a fixed list of names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "dialogs/history_screen_fixture.h"
#include "dialogs/settings/SettingLayer.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

// Logs delegate callbacks by short name, so that a test can compare the whole sequence.
class SettingsLog : public SettingLayerDelegate {
public:
    void settingLayerRateUsAction() override { calls.push_back("rate"); }
    void settingLayerLanguageAction() override { calls.push_back("language"); }
    std::vector<std::string> calls;
};

class SettingLayerTest : public HistoryScreensTest {
protected:
    SettingLayer* open() {
        SettingLayer* layer = SettingLayer::create();
        layer->setDelegate(&log);
        layer->show(scene, 4, true);
        // The first test shows the entrance is over about 0.48 s after show, so 0.5 s leaves the
        // panel settled.
        runFor(0.5f);
        return layer;
    }
    // The panel counts as open while any SettingLayer is a child of the scene.
    bool isOpen() const { return childOf<SettingLayer>(scene) != nullptr; }

    // The menu items in the order they were added: close, three switches, three wide buttons, links.
    static std::vector<MenuItem*> items(SettingLayer* layer) {
        std::vector<MenuItem*> all;
        // Every menu child is cast to MenuItem. The fixed indices the tests use depend on this
        // order.
        for (Node* child : layer->getMenu()->getChildren())
            all.push_back(static_cast<MenuItem*>(child));
        return all;
    }
    // Returns the first listed name whose frame is on the first child of the link's normal image,
    // or "?" if none matches. The list covers the three kinds of link, each in three scripts.
    static std::string frameOf(MenuItem* link) {
        auto* image =
            static_cast<Sprite*>(static_cast<MenuItemSprite*>(link)->getNormalImage()->getChildren().at(0));
        for (const char* name :
             {"SettingLayer/termsOfServices_Zh.png", "SettingLayer/termsOfServices_Zh_tr.png",
              "SettingLayer/termsOfServices_En.png", "SettingLayer/privacy_Zh.png",
              "SettingLayer/privacy_Zh_tr.png", "SettingLayer/privacy_En.png",
              "SettingLayer/privacySettings_Zh.png", "SettingLayer/privacySettings_Zh_tr.png",
              "SettingLayer/privacySettings_En.png"})
            if (image->getSpriteFrame() == SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
                return name;
        return "?";
    }
    static LabelTTF* versionLabel(SettingLayer* layer) {
        // Only the panel's direct children are searched, and the first LabelTTF found is taken as
        // the version label.
        for (Node* child : layer->getPanel()->getChildren())
            if (auto* label = dynamic_cast<LabelTTF*>(child)) return label;
        return nullptr;
    }

    HistoryServicesPlatform platform;
    SettingsLog log;
};

} // namespace

TEST_F(SettingLayerTest, SlidesInFromTheLeftAndOutWhenTouchedBesideThePanel) {
    SettingLayer* layer = SettingLayer::create();
    layer->show(scene, 4, true);
    step(2);
    // Two frames in, the panel is still short of its resting x by more than 2 units, because it is
    // still sliding in.
    EXPECT_LT(layer->getPanel()->getPositionX(), layer->getPanelSize().width / 2 - 2);
    runFor(0.45f);
    // Once settled, the mask is at opacity 153 and the panel's left edge sits at −1.25 units.
    EXPECT_EQ(layer->getMask()->getOpacity(), 153);
    EXPECT_NEAR(layer->getPanel()->getBoundingBox().getMinX(), -1.25f, 0.01f);
    EXPECT_FALSE(layer->getIsShowing());
    screenshot("setting_layer");

    // A tap inside the panel leaves it open. The tap at x 470, beside the panel, starts the
    // dismissal at once.
    tap(layer->getPanel()->getBoundingBox().origin + Vec2(100, 400));
    runFor(0.6f);
    EXPECT_TRUE(isOpen());
    tap(Vec2(470, 400));
    EXPECT_TRUE(layer->getIsDismissing());
    runFor(0.6f);
    EXPECT_FALSE(isOpen());
    // Closing releases the panel's art from the sprite frame cache.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("SettingLayer/greenBtn.png"), nullptr);
}

// The cat keeps its place in the art without a banner, comes down below a phone's banner in this 4:3
// window, and shrinks onto the title under a wide window's taller one; it goes back when the banner goes.
TEST_F(SettingLayerTest, TheCatStandsClearOfTheBanner) {
    const float top = director->getWinSize().height;
    const float titleTop = 857 / kScale;
    const float gap = 16 / kScale;
    struct Case {
        float banner;
        float catTop;
        float catBottom;
    };
    // With no banner, the cat spans y 605 to 766. A 75-unit banner puts the cat's top a gap below
    // the banner, keeping its height of 161. A 110-unit banner puts the top there too, but pulls
    // the bottom up to the title's top, so the cat shrinks.
    for (const Case& c : {Case{0, 766, 605}, Case{75, top - 75 - gap, top - 75 - gap - 161},
                          Case{110, top - 110 - gap, titleTop}}) {
        SCOPED_TRACE(c.banner);
        platform.bannerDisplayed = c.banner > 0;
        // The overlap is reported in window pixels, so the banner's design height is multiplied by
        // the view's vertical scale.
        NativeBridge::updateBannerOverlap(0, c.banner * view->getScaleY());
        SettingLayer* layer = open();
        Sprite* cat = layer->getCat();
        auto corner = [cat](const Vec2& at) { return cat->convertToWorldSpace(at); };
        const Vec2 middle(cat->getContentSize().width / 2, 0);
        EXPECT_NEAR(corner(cat->getContentSize()).y, c.catTop, 0.01);
        EXPECT_NEAR(corner(Vec2::ZERO).y, c.catBottom, 0.01);
        // In every case, the cat's horizontal middle stays 125 + 82 = 207 units right of the
        // panel's left edge.
        EXPECT_NEAR(corner(middle).x, layer->getPanel()->getBoundingBox().getMinX() + 125 + 164 / 2.0f, 0.01);

        platform.bannerDisplayed = false;
        // Once the banner is gone, bannerMoved and 0.4 s bring the cat back to 605–766.
        layer->bannerMoved();
        runFor(0.4);
        EXPECT_NEAR(corner(cat->getContentSize()).y, 766, 0.01);
        EXPECT_NEAR(corner(Vec2::ZERO).y, 605, 0.01);
        layer->dismiss(false);
    }
    // The overlap is reset so that later tests see no banner.
    NativeBridge::updateBannerOverlap(0, 0);
}

TEST_F(SettingLayerTest, SwitchesShowAndStoreTheSettings) {
    settings()->setEffectSoundOn(true);
    settings()->setOneClicked(true);
    SettingLayer* layer = open();
    // Index 0 means on: effects and one-click were turned on, while music was off and reads 1; one
    // tap below turns music on.
    EXPECT_EQ(layer->getEffectToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(layer->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(layer->getOneClickToggle()->getSelectedIndex(), 0u);
    EXPECT_TRUE(layer->getOneClickedAtOpen());

    tap(layer->getEffectToggle());
    EXPECT_FALSE(settings()->isEffectSoundOn());
    tap(layer->getEffectToggle());
    EXPECT_TRUE(settings()->isEffectSoundOn());
    // Each effect-sound switch is also reported to the platform, as a mute and then an unmute.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"muted", "unmuted"}));

    tap(layer->getOneClickToggle());
    EXPECT_FALSE(settings()->isOneClicked());
    EXPECT_EQ(layer->getOneClickToggle()->getSelectedIndex(), 1u);

    tap(layer->getMusicToggle());
    EXPECT_TRUE(settings()->isBackgroundSoundOn());
    tap(layer->getMusicToggle());
    EXPECT_FALSE(settings()->isBackgroundSoundOn());
    // Turning the music off again leaves no background music playing.
    EXPECT_FALSE(CocosDenshion::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
}

TEST_F(SettingLayerTest, ButtonsReachTheListenerAndThePlatform) {
    SettingLayer* layer = open();
    std::vector<MenuItem*> all = items(layer);
    // Without privacy options there are nine items: close, three switches, three wide buttons and
    // two links.
    ASSERT_EQ(all.size(), 9u);
    // Items 4 to 8 are the three wide buttons and the two links. Between them, they reach the
    // delegate twice and the platform three times.
    for (int i = 4; i < 9; ++i)
        tap(all[i]);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"language", "rate"}));
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"support", "terms", "privacy"}));
    // Item 0 is the close button.
    tap(all[0]);
    runFor(0.6f);
    EXPECT_FALSE(isOpen());
}

TEST_F(SettingLayerTest, LinksFollowTheLanguageAndThePrivacyOptionsMoveTheVersion) {
    struct Case {
        int language;
        bool privacyOptions;
        std::string script;
    };
    // The cases cover traditional Chinese with and without privacy options, simplified Chinese,
    // and Russian, which gets the English art.
    for (const Case& c :
         {Case{quoveras::kLanguageZht, false, "Zh_tr"}, Case{quoveras::kLanguageZht, true, "Zh_tr"},
          Case{quoveras::kLanguageZh, true, "Zh"}, Case{quoveras::kLanguageRu, true, "En"}}) {
        SCOPED_TRACE(c.language);
        quoveras::setCurrentLanguageCode(c.language);
        platform.privacyOptionsRequired = c.privacyOptions;
        SettingLayer* layer = SettingLayer::create();
        layer->show(scene, 4, false);
        std::vector<MenuItem*> all = items(layer);
        // Privacy options add a tenth item, the privacy settings link.
        ASSERT_EQ(all.size(), c.privacyOptions ? 10u : 9u);
        EXPECT_EQ(frameOf(all[7]), "SettingLayer/termsOfServices_" + c.script + ".png");
        EXPECT_EQ(frameOf(all[8]), "SettingLayer/privacy_" + c.script + ".png");
        LabelTTF* version = versionLabel(layer);
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->getString(), "Ver:3.1.4");
        const float middle = layer->getPanelSize().width / 2;
        if (c.privacyOptions) {
            EXPECT_EQ(frameOf(all[9]), "SettingLayer/privacySettings_" + c.script + ".png");
            tap(all[9]);
            EXPECT_EQ(platform.calls.back(), "privacy options");
            // With the privacy settings link present, the version label sits right of the panel's
            // middle; without it, the label sits left of it.
            EXPECT_GT(version->getPositionX(), middle);
        } else {
            EXPECT_LT(version->getPositionX(), middle);
        }
        // Here dismiss(false) takes the layer off the scene at once, as the next check shows.
        layer->dismiss(false);
        EXPECT_FALSE(isOpen());
    }
}
