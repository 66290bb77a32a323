/*
 * Turns the two banner notifications into the subclass hooks, with _bannerShown making each hook
 * fire once per change. Observers are added on enter and removed on exit and in the destructor.
 */
#include "services/layers/QVAdLayer.h"

#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace quoveras {

QVAdLayer::~QVAdLayer() {
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

bool QVAdLayer::init() {
    if (!Layer::init()) return false;
    _bannerShown = false;
    return true;
}

void QVAdLayer::onEnter() {
    Layer::onEnter();
    // Catches up with a banner that is already shown before listening; the flag then swallows a
    // later will-show for that same banner.
    if (NativeBridge::isBannerDisplayed()) onWillShowBannerAd(nullptr);
    auto* center = __NotificationCenter::getInstance();
    center->addObserver(this, callfuncO_selector(QVAdLayer::onWillShowBannerAd),
                        NativeBridge::kNotificationWillShowBannerAd, nullptr);
    center->addObserver(this, callfuncO_selector(QVAdLayer::onWillDismissBannerAd),
                        NativeBridge::kNotificationWillDismissBannerAd, nullptr);
}

void QVAdLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
}

void QVAdLayer::onExit() {
    // Observers go before the base teardown, so no banner hook runs on a leaving layer.
    __NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void QVAdLayer::onWillShowBannerAd(Ref*) {
    if (_bannerShown) return;
    _bannerShown = true;
    bannerAdWillShow();
}

void QVAdLayer::onWillDismissBannerAd(Ref*) {
    if (!_bannerShown) return;
    _bannerShown = false;
    bannerAdWillDismiss();
}

} // namespace quoveras
