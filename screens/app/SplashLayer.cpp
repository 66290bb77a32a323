/*
 * Shows the launch image that matches the design family, scaled to cover the window. Once its
 * entry transition ends and a short delay passes, it starts the records, online configuration,
 * sound and ads, then fades to the main menu. The image's texture lives only as long as its
 * sprite.
 */
#include "screens/app/SplashLayer.h"

#include <algorithm>

#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/GameSound.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/mainmenu/MainMenuLayer.h"
#include "services/analytics/EventLog.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

constexpr int kTallPhoneDesignKind = 5;

} // namespace

Scene* SplashLayer::scene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the scene is still returned, just empty.
    if (SplashLayer* layer = SplashLayer::create()) scene->addChild(layer);
    return scene;
}

SplashLayer* SplashLayer::create() {
    return createAutoreleased<SplashLayer>(&SplashLayer::init);
}

const char* SplashLayer::launchImageFor(int designKind) {
    return designKind == kTallPhoneDesignKind ? kTallLaunchImage : kLaunchImage;
}

bool SplashLayer::init() {
    if (!Layer::init()) return false;
    const char* file = launchImageFor(quoveras::QVResolutionHelper::getInstance()->getDesignKind());
    if (Sprite* launch = Sprite::create(file)) {
        const Size window = Director::getInstance()->getWinSize();
        const Size image = launch->getContentSize();
        // Cover the window: cropped on the longer side, never letterboxed.
        launch->setScale(std::max(window.width / image.width, window.height / image.height));
        launch->setAnchorPoint(Vec2(0.5f, 0.5f));
        launch->setPosition(Vec2(window.width / 2.0f, window.height / 2.0f));
        addChild(launch);
        // The sprite keeps the texture while the splash is shown; it goes with the sprite.
        Director::getInstance()->getTextureCache()->removeTextureForKey(file);
    }
    return true;
}

void SplashLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // This is scheduled after the transition so the launch image is already on screen before the
    // slower start-up work begins.
    scheduleOnce(CC_SCHEDULE_SELECTOR(SplashLayer::finishLaunch), kFinishLaunchDelay);
}

void SplashLayer::finishLaunch(float) {
    DataSource* records = DataSource::getInstance();
    records->requestOnlineConfig();
    QVAppInfo* appInfo = records->getAppInfo();
    if (appInfo->isFirstLaunch()) EventLog::logEvent("QVNewUser");
    appInfo->setStartupFlag(EventLog::getStartupFlag());
    // When the platform reports no sound, both sound settings are switched off before the sound
    // engine is prepared.
    if (!NativeBridge::isSoundAvailable()) {
        records->getAppSetting()->setBackgroundSoundOn(false);
        records->getAppSetting()->setEffectSoundOn(false);
    }
    GameSound::getInstance()->prepare();
    NativeBridge::initAds();
    Director::getInstance()->replaceScene(TransitionFade::create(kFadeDuration, MainMenuLayer::scene(false)));
}
