#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "desktop/ads/AdSdk.h"
#include "desktop/tracking/TrackingPrompt.h"

// Drives every advertisement: the start-up sequence (consent, then the tracking prompt, then the
// partner networks' consent switches and the SDK start), two interstitials (the normal one and the
// stage-clear one), the rewarded video with its events to the game, and the banner that slides in
// at a given height and reports its frame.
//
// Runs on the main thread: every SDK callback is moved there first. The tracking prompt does not
// block: whatever follows it waits for the answer.
class QVAdmobHelper_iOS : public cocos2d::Ref, private FullScreenAdDelegate, private BannerViewDelegate {
public:
    static constexpr int kVideoAdNetwork = 5;
    static constexpr const char* kAppDidBecomeActiveNotification = "kAppDidBecomeActiveNotification";

    static QVAdmobHelper_iOS* sharedInstance();
    // Drops the shared instance (tests); the next sharedInstance starts afresh.
    static void destroyInstance();
    // What the helper drives; not owned. Without an SDK nothing is loaded or shown.
    static void setAdSdk(AdSdk* sdk);
    static void setTrackingPrompt(TrackingPrompt* prompt);

    ~QVAdmobHelper_iOS() override;

    // Start-up.
    void initAdmob();
    void initAdmobAd();
    // Asks for tracking authorization while it is undetermined, then runs next.
    void requestIDFA(std::function<void()> next);
    void sendGDPR(bool onlyWhenChanged);
    void sendUSCCA();

    bool isPrivacyOptionsRequired() const;
    void showPrivacyOptionsForm();
    void setAppMuted(bool muted);

    void prepareInterstitialAd() { prepareInterstitial(_interstitial); }
    bool isInterstitialAvailable() const { return isAvailable(_interstitial); }
    bool showInterstitialAd() { return showInterstitial(_interstitial); }
    void prepareInterstitialAdLevelSuccess() { prepareInterstitial(_interstitialLevelSuccess); }
    bool isInterstitialAvailableLevelSuccess() const { return isAvailable(_interstitialLevelSuccess); }
    bool showInterstitialAdLevelSuccess() { return showInterstitial(_interstitialLevelSuccess); }

    bool prepareVideoAd();
    bool isVideoAdAvailable() const;
    bool showVideoAd();

    // Made on first use, just above the top edge of the window.
    BannerView* bannerView();
    // Centred, its top positionY points below the top of the window, sliding down in 0.5 s.
    void showBannerAdAnimation(bool animated, double positionY);
    // type: where the banner comes from (1 above, 2 below, 3 left, 4 right, else nowhere).
    void showBannerAdAnimation(int type, double positionX, double positionY, double duration);
    void showBannerAdPosition(const cocos2d::Vec2& position, const cocos2d::Vec2& originPosition);
    void dismissBannerAd();
    bool adBannerDidDisplay() const { return _adBannerDidDisplay; }

    void appDidBecomeActive(cocos2d::Ref*);

    bool isInitCompleted() const { return _isInitCompleted; }
    bool isMuted() const { return _muted; }

private:
    struct BannerPlace {
        cocos2d::Vec2 position;
        cocos2d::Vec2 originPosition;
    };

    struct Interstitial {
        std::string unitId;
        std::shared_ptr<FullScreenAd> ad;
        bool isLoad = false;
    };

    QVAdmobHelper_iOS();

    void onConsentGathered(const AdResult& error);
    // Runs next once the tracking prompt that is up has been answered; at once when none is up.
    void afterTrackingAnswer(std::function<void()> next);
    void prepareInterstitial(Interstitial& slot);
    bool isAvailable(const Interstitial& slot) const;
    bool showInterstitial(Interstitial& slot);
    void interstitialClosed(Interstitial& slot, bool failed);
    void videoClosed();
    Interstitial* interstitialFor(FullScreenAd* ad);
    void reportBannerFrame();
    void slideBannerIn();
    void showBannerAskedBeforeTheStart();

    // Called on the SDK's threads; each hops to the main thread.
    void adDidPresentFullScreenContent(FullScreenAd* ad) override;
    void adDidDismissFullScreenContent(FullScreenAd* ad) override;
    void adDidFailToPresentFullScreenContent(FullScreenAd* ad, const AdError& error) override;
    void bannerViewDidReceiveAd() override;
    void bannerViewDidFailToReceiveAd(const AdError& error) override;

    bool _isUMPLoading = false;
    bool _isAdmobInited = false;
    bool _isUMPPravicyShowing = false;
    bool _isInitCompleted = false;
    std::string _appID, _bannerID, _videoID;
    Interstitial _interstitial;
    Interstitial _interstitialLevelSuccess;
    bool _isVideoPlayFinished = false;
    bool _isVideoClosed = false;
    bool _isVideoLoad = false;
    bool _isPlayingVideo = false;
    std::shared_ptr<FullScreenAd> _rewardedAd;

    std::unique_ptr<BannerView> _adBannerView;
    bool _adBannerShouldRequst = true;
    float _adBannerAnimationDuration = 1.0f;
    bool _adBannerDidDisplay = false;
    bool _adBannerDidDismiss = true;
    bool _adBannerDidFill = false;
    cocos2d::Vec2 _adBannerPosition;
    cocos2d::Vec2 _adBannerOriginPosition;
    bool _muted = false;
    // The last banner asked for while the SDK was starting; a dismissal drops it.
    std::optional<BannerPlace> _bannerAskedBeforeTheStart;

    bool _trackingAsked = false;
    std::vector<std::function<void()>> _afterTrackingAnswer;
};
