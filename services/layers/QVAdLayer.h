#pragma once

#include "cocos2d.h"

namespace quoveras {

// Base of the full-screen layers that make room for the advertising banner. While on the stage it
// turns the banner notifications into the two hooks, each once per change of the banner.
class QVAdLayer : public cocos2d::Layer {
public:
    // A layer that never left the stage (its scene ended inside a transition) hears nothing more.
    ~QVAdLayer() override;
    bool init() override;
    // Calls bannerAdWillShow at once when a banner is already shown; subclasses call this first.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    virtual void bannerAdWillShow() = 0;
    virtual void bannerAdWillDismiss() = 0;
    virtual void onWillShowBannerAd(cocos2d::Ref* sender);
    virtual void onWillDismissBannerAd(cocos2d::Ref* sender);

private:
    bool _bannerShown = false;
};

} // namespace quoveras
