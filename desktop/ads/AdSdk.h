#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cocos2d.h"

// What the phone's advertising SDK offers the shell: its start, full-screen ads (interstitials and
// rewarded videos) loaded per ad unit and presented over the game, the adaptive banner view, the
// application volume, and the two partner networks' consent switches. The desktop has a simulated
// SDK (SimulatedAdSdk); tests put in recording fakes.
//
// Callbacks may arrive on any thread; whoever receives them moves them to the main thread.

struct AdError {
    int code = 0;
    std::string message;
};
using AdResult = std::optional<AdError>;

class FullScreenAd;

// The view controller that full-screen ads are presented from. Its view disappears while an ad
// covers it and appears again when the ad is dismissed, as on the phone.
class PresentingViewController {
public:
    virtual ~PresentingViewController() = default;
    virtual void viewWillDisappear() = 0;
    virtual void viewDidAppear() = 0;
};

class FullScreenAdDelegate {
public:
    virtual ~FullScreenAdDelegate() = default;
    virtual void adDidPresentFullScreenContent(FullScreenAd* ad) = 0;
    virtual void adDidDismissFullScreenContent(FullScreenAd* ad) = 0;
    virtual void adDidFailToPresentFullScreenContent(FullScreenAd* ad, const AdError& error) = 0;
};

// A loaded interstitial or rewarded video. Shown at most once.
class FullScreenAd {
public:
    enum class Kind { INTERSTITIAL, REWARDED };

    virtual ~FullScreenAd() = default;
    virtual Kind getKind() const = 0;
    virtual const std::string& getAdUnitId() const = 0;
    // Not owned; null stops the callbacks.
    virtual void setDelegate(FullScreenAdDelegate* delegate) = 0;
    virtual bool canPresent() const = 0;
    // Covers the view of rootViewController (not owned; may be null) until the ad is dismissed.
    // userDidEarnReward runs (rewarded videos only) when the video was watched to its end.
    virtual void present(PresentingViewController* rootViewController,
                         std::function<void()> userDidEarnReward) = 0;
};

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerViewDidReceiveAd() = 0;
    virtual void bannerViewDidFailToReceiveAd(const AdError& error) = 0;
};

// The banner: a view over the game in window points (y down from the top edge). Its origin is the
// place it stands or is moving to; a slide shows the movement.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual cocos2d::Rect getFrame() const = 0;
    virtual void setOrigin(const cocos2d::Vec2& origin) = 0;
    virtual void slideTo(const cocos2d::Vec2& origin, float seconds, bool easeOut) = 0;
    virtual bool hasSuperview() const = 0;
    virtual void addToRootView() = 0;
    virtual void loadRequest() = 0;
};

class AdSdk {
public:
    using FullScreenAdLoaded = std::function<void(std::shared_ptr<FullScreenAd>, AdResult)>;

    virtual ~AdSdk() = default;

    virtual void start(std::function<void()> completion) = 0;
    virtual void setApplicationVolume(float volume) = 0;
    // The third network's "advertiser tracking enabled" flag.
    virtual void setAdvertiserTrackingEnabled(bool enabled) = 0;
    // The second network's metadata object: one key set and committed.
    virtual void commitMetaData(const std::string& key, bool value) = 0;

    virtual void loadInterstitial(const std::string& adUnitId, FullScreenAdLoaded completion) = 0;
    virtual void loadRewarded(const std::string& adUnitId, FullScreenAdLoaded completion) = 0;

    // The window's size in points.
    virtual cocos2d::Size getRootViewSize() const = 0;
    // The anchored adaptive banner size for a width in points.
    virtual cocos2d::Size adaptiveBannerSize(float width) const = 0;
    virtual std::unique_ptr<BannerView> createBannerView(const cocos2d::Size& size,
                                                         const std::string& adUnitId,
                                                         BannerViewDelegate* delegate) = 0;
};
