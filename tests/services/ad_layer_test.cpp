/*
 * Checks when an ad layer's banner hooks run, using a subclass that records each hook call by
 * name. Banner events are posted through the iOS bridge's static callbacks. The layer reacts only
 * to a change of banner state, and only while it is in a running scene; entering the scene also
 * checks the platform's current banner state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge_fakes.h"
#include "engine/engine_fixture.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/layers/QVAdLayer.h"

USING_NS_CC;

namespace {

class BannerLog : public quoveras::QVAdLayer {
public:
    static BannerLog* create(std::vector<std::string>* log) {
        // Built through the usual init then autorelease, so once added to the scene the child list
        // holds the lasting reference.
        auto* layer = new BannerLog();
        layer->_log = log;
        layer->init();
        layer->autorelease();
        return layer;
    }
    void bannerAdWillShow() override { _log->push_back("show"); }
    void bannerAdWillDismiss() override { _log->push_back("dismiss"); }

private:
    std::vector<std::string>* _log = nullptr;
};

class AdLayer : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        layer = BannerLog::create(&log);
    }

    static void postShow() { NativeBridgeIOS::onBannerWillShow(); }
    static void postDismiss() { NativeBridgeIOS::onBannerWillDismiss(); }

    RecordingPlatform platform;
    Scene* scene = nullptr;
    BannerLog* layer = nullptr;
};

} // namespace

TEST_F(AdLayer, EachChangeOfTheBannerCallsItsHookOnce) {
    scene->addChild(layer);
    // Dismissing before any show is no change, so nothing is logged; in the same way, repeated
    // shows or dismissals log only the first.
    postDismiss();
    EXPECT_TRUE(log.empty()) << "no banner was shown";
    postShow();
    postShow();
    postDismiss();
    postDismiss();
    postShow();
    EXPECT_EQ(log, (std::vector<std::string>{"show", "dismiss", "show"}));
}

TEST_F(AdLayer, OnlyListensWhileOnTheStageAndRechecksOnEntering) {
    platform.bannerDisplayed = true;
    scene->addChild(layer);
    EXPECT_EQ(log, (std::vector<std::string>{"show"})) << "a banner already shown counts at once";
    postShow();
    EXPECT_EQ(log.size(), 1u);

    // The retain keeps the layer alive while it is off the scene, because removing it drops the
    // parent's reference. The release after re-adding hands ownership back to the scene.
    layer->retain();
    layer->removeFromParent();
    postDismiss();
    postShow();
    EXPECT_EQ(log.size(), 1u) << "nothing after leaving the stage";

    // The banner went away while the layer was off the stage. Between re-entering and the dismiss
    // event exactly one dismiss is logged, whichever of the two notices the change.
    platform.bannerDisplayed = false;
    scene->addChild(layer);
    layer->release();
    postDismiss();
    EXPECT_EQ(log, (std::vector<std::string>{"show", "dismiss"}));
}
