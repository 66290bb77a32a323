/*
 * Drives advertising from the main thread: consent first, then the tracking prompt, then the ad
 * SDK's start, after which interstitials, a rewarded video and a banner can load and show. SDK and
 * consent callbacks arrive on other threads, and each is moved onto the main thread with
 * MainThread::run before it touches state. The flags _isUMPLoading, _isAdmobInited and
 * _isInitCompleted order the start-up, and a banner asked for before the start is kept and shown
 * once the SDK reports ready. Full-screen delegate callbacks find their slot by the ad pointer,
 * reset it and load the next ad.
 */
#include "shell/ads/QVAdmobHelper_iOS.h"

#include "game/sound/GameSound.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "shell/AppController.h"
#include "shell/MainThread.h"
#include "shell/RootViewController.h"
#include "shell/ads/QVAdHelperGoogleUMP.h"

USING_NS_CC;

namespace {

constexpr const char* kAppId = "ca-app-pub-7355608104437781~1000000001";
constexpr const char* kBannerUnit = "ca-app-pub-7355608104437781/2000000001";
constexpr const char* kInterstitialUnit = "ca-app-pub-7355608104437781/3000000001";
constexpr const char* kInterstitialLevelSuccessUnit = "ca-app-pub-7355608104437781/3000000002";
constexpr const char* kVideoUnit = "ca-app-pub-7355608104437781/4000000001";
// How long the banner slides when it is shown through the bridge's two-argument call.
constexpr float kBridgeBannerDuration = 0.5f;
// Desktop windows are measured in pixels: one point is one pixel.
constexpr float kScreenScale = 1.0f;

QVAdmobHelper_iOS* shared = nullptr;
// Installed from outside and not owned; while adSdk is null, the SDK never starts and the banner
// is never made.
AdSdk* adSdk = nullptr;
TrackingPrompt* trackingPrompt = nullptr;

// Every ad is presented from the application's root view controller (none before the window).
PresentingViewController* rootViewController() {
    return AppController::sharedAppDelegate()->getViewController();
}

} // namespace

QVAdmobHelper_iOS* QVAdmobHelper_iOS::sharedInstance() {
    if (!shared) shared = new QVAdmobHelper_iOS();
    return shared;
}

void QVAdmobHelper_iOS::destroyInstance() {
    CC_SAFE_RELEASE_NULL(shared);
}

void QVAdmobHelper_iOS::setAdSdk(AdSdk* sdk) {
    adSdk = sdk;
}

void QVAdmobHelper_iOS::setTrackingPrompt(TrackingPrompt* prompt) {
    trackingPrompt = prompt;
}

QVAdmobHelper_iOS::QVAdmobHelper_iOS() {
    _interstitial.unitId = kInterstitialUnit;
    _interstitialLevelSuccess.unitId = kInterstitialLevelSuccessUnit;
    // Observes the application becoming active, so that music stays paused while a video is
    // playing.
    __NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(QVAdmobHelper_iOS::appDidBecomeActive), kAppDidBecomeActiveNotification,
        nullptr);
}

QVAdmobHelper_iOS::~QVAdmobHelper_iOS() {
    __NotificationCenter::getInstance()->removeAllObservers(this);
    // Delegates are cleared so that an ad outliving the helper through its shared pointer does not
    // call back into it.
    for (Interstitial* slot : {&_interstitial, &_interstitialLevelSuccess})
        if (slot->ad) slot->ad->setDelegate(nullptr);
    if (_rewardedAd) _rewardedAd->setDelegate(nullptr);
}

// ---- start-up ----

void QVAdmobHelper_iOS::initAdmob() {
    // One gathering at a time; the flag clears only after the tracking prompt is answered.
    if (_isUMPLoading) return;
    _isUMPLoading = true;
    QVAdHelperGoogleUMP::sharedInstance()->gatherConsentFromConsentPresentationViewController(
        nullptr, [this](AdResult error) { MainThread::run([this, error] { onConsentGathered(error); }); });
    // Consent given on an earlier run lets the SDK start while the information updates.
    if (QVAdHelperGoogleUMP::sharedInstance()->canRequestAds()) initAdmobAd();
}

void QVAdmobHelper_iOS::onConsentGathered(const AdResult& error) {
    // A failed gathering outside a consent region still starts the SDK, after the tracking prompt.
    if (error && !isPrivacyOptionsRequired()) requestIDFA([this] { initAdmobAd(); });
    if (QVAdHelperGoogleUMP::sharedInstance()->canRequestAds()) {
        // Sent only when the status differs from the one read before the form.
        sendGDPR(true);
        sendUSCCA();
        requestIDFA([this] { initAdmobAd(); });
    }
    // The phone's prompt holds this completion until it is answered, so a gathering lasts until
    // then: a banner or video asked for meanwhile cannot start the SDK before the answer.
    afterTrackingAnswer([this] { _isUMPLoading = false; });
}

void QVAdmobHelper_iOS::initAdmobAd() {
    // The flag makes later calls return at once, so the several paths that start the SDK start it
    // only once.
    if (_isAdmobInited || !adSdk) return;
    _isAdmobInited = true;
    _appID = kAppId;
    adSdk->setAdvertiserTrackingEnabled(true);
    // The start callback comes from the SDK's thread; _isInitCompleted is set on the main thread,
    // and then a banner waiting for the start is shown.
    adSdk->start([this] {
        MainThread::run([this] {
            _isInitCompleted = true;
            showBannerAskedBeforeTheStart();
        });
    });
}

void QVAdmobHelper_iOS::requestIDFA(std::function<void()> next) {
    // With no prompt, or with an answer already given, the next step runs at once.
    if (!trackingPrompt || trackingPrompt->getStatus() != TrackingPrompt::NOT_DETERMINED) {
        next();
        return;
    }
    _afterTrackingAnswer.push_back(std::move(next));
    // Steps asked for while the prompt is open wait in the same list, and only the first one asks.
    if (_trackingAsked) return;
    _trackingAsked = true;
    trackingPrompt->requestAuthorization([this](TrackingPrompt::Status) {
        MainThread::run([this] {
            _trackingAsked = false;
            std::vector<std::function<void()>> waiting;
            // Swapped out before running, so a step that queues another lands in a fresh list
            // rather than in the one being walked.
            waiting.swap(_afterTrackingAnswer);
            for (auto& next : waiting)
                next();
        });
    });
}

void QVAdmobHelper_iOS::afterTrackingAnswer(std::function<void()> next) {
    // Waits behind an open prompt, so it runs after the steps queued before it.
    if (_trackingAsked) {
        _afterTrackingAnswer.push_back(std::move(next));
    } else {
        next();
    }
}

void QVAdmobHelper_iOS::sendGDPR(bool onlyWhenChanged) {
    if (!isPrivacyOptionsRequired() || !adSdk) return;
    QVAdHelperGoogleUMP* consent = QVAdHelperGoogleUMP::sharedInstance();
    // With onlyWhenChanged, a status unchanged since the information update sends nothing; the
    // privacy form passes false and always resends.
    if (onlyWhenChanged && consent->consentStatus() == consent->lastConsentStatus()) return;
    adSdk->commitMetaData("gdpr.consent", true);
}

void QVAdmobHelper_iOS::sendUSCCA() {
    // Sent only outside the consent regions, the opposite case to sendGDPR.
    if (isPrivacyOptionsRequired() || !adSdk) return;
    adSdk->commitMetaData("privacy.consent", false);
}

// ---- privacy and volume ----

bool QVAdmobHelper_iOS::isPrivacyOptionsRequired() const {
    return QVAdHelperGoogleUMP::sharedInstance()->isPrivacyOptionsRequired();
}

void QVAdmobHelper_iOS::showPrivacyOptionsForm() {
    // One form at a time; the flag clears on the main thread after the form closes.
    if (!isPrivacyOptionsRequired() || _isUMPPravicyShowing) return;
    _isUMPPravicyShowing = true;
    QVAdHelperGoogleUMP::sharedInstance()->presentPrivacyOptionsFormFromViewController(
        nullptr, [this](AdResult error) {
            MainThread::run([this, error] {
                // Resent only when the form closed without an error.
                if (!error) sendGDPR(false);
                _isUMPPravicyShowing = false;
            });
        });
}

void QVAdmobHelper_iOS::setAppMuted(bool muted) {
    _muted = muted;
    // The volume is 1 or 0, and the value is kept in _muted even when there is no SDK.
    if (adSdk) adSdk->setApplicationVolume(muted ? 0.0f : 1.0f);
}

// ---- interstitials ----

void QVAdmobHelper_iOS::prepareInterstitial(Interstitial& slot) {
    // Asking before start-up starts the consent step instead; nothing loads on this call, and the
    // ad must be asked for again.
    if (!_isAdmobInited) {
        initAdmob();
        return;
    }
    // Until the SDK has started, and while a load is running or an ad is held, nothing more is
    // asked for.
    if (!_isInitCompleted || slot.isLoad) return;
    slot.isLoad = true;
    if (slot.ad) return;
    // The slot is captured by reference; it is a member of this helper.
    adSdk->loadInterstitial(slot.unitId, [this, &slot](std::shared_ptr<FullScreenAd> ad, AdResult error) {
        MainThread::run([this, &slot, ad, error] {
            if (ad && !error) {
                slot.ad = ad;
                ad->setDelegate(this);
            } else {
                // A failed load clears isLoad, so the next prepare tries again.
                slot.isLoad = false;
            }
        });
    });
}

bool QVAdmobHelper_iOS::isAvailable(const Interstitial& slot) const {
    return slot.ad && slot.ad->canPresent();
}

bool QVAdmobHelper_iOS::showInterstitial(Interstitial& slot) {
    if (!_isInitCompleted) return false;
    if (isAvailable(slot)) {
        slot.ad->present(rootViewController(), nullptr);
        return true;
    }
    // An ad that cannot be presented is dropped and a new one is asked for; the caller gets false
    // this time.
    slot.ad.reset();
    slot.isLoad = false;
    prepareInterstitial(slot);
    return false;
}

void QVAdmobHelper_iOS::interstitialClosed(Interstitial& slot, bool failed) {
    // After a failure to present, the delegate is cleared before the ad is let go.
    if (failed && slot.ad) slot.ad->setDelegate(nullptr);
    slot.ad.reset();
    slot.isLoad = false;
    // A closed interstitial is replaced at once, so the next one loads while the game goes on.
    prepareInterstitial(slot);
}

QVAdmobHelper_iOS::Interstitial* QVAdmobHelper_iOS::interstitialFor(FullScreenAd* ad) {
    for (Interstitial* slot : {&_interstitial, &_interstitialLevelSuccess})
        if (slot->ad.get() == ad) return slot;
    return nullptr;
}

// ---- rewarded video ----

bool QVAdmobHelper_iOS::prepareVideoAd() {
    if (!_isAdmobInited) {
        initAdmob();
        return false;
    }
    if (!_isInitCompleted) return false;
    // Returns true while a load is running or a video is held, so true means the video is on its
    // way.
    if (_isVideoLoad) return true;
    _isVideoLoad = true;
    _videoID = kVideoUnit;
    adSdk->loadRewarded(_videoID, [this](std::shared_ptr<FullScreenAd> ad, AdResult error) {
        MainThread::run([this, ad, error] {
            if (ad && !error) {
                _rewardedAd = ad;
                ad->setDelegate(this);
                // The game is told the video is ready as soon as it loads.
                NativeBridge::onVideoAdDidCache(kVideoAdNetwork);
            } else {
                _isVideoLoad = false;
            }
        });
    });
    return true;
}

bool QVAdmobHelper_iOS::isVideoAdAvailable() const {
    return _isInitCompleted && _rewardedAd && _rewardedAd->canPresent();
}

bool QVAdmobHelper_iOS::showVideoAd() {
    if (!_isInitCompleted) return false;
    if (isVideoAdAvailable()) {
        _isVideoPlayFinished = false;
        // The reward callback only marks the video as finished; the reward itself is given in
        // videoClosed.
        _rewardedAd->present(rootViewController(),
                             [this] { MainThread::run([this] { _isVideoPlayFinished = true; }); });
        return true;
    }
    // Without a presentable video the slot is reset, but no new load starts here; the next
    // prepareVideoAd starts one.
    _rewardedAd.reset();
    _isVideoClosed = true;
    _isVideoLoad = false;
    return false;
}

void QVAdmobHelper_iOS::videoClosed() {
    // Music paused when the video showed is resumed only if it was paused here.
    if (_isPlayingVideo) {
        _isPlayingVideo = false;
        GameSound::getInstance()->resumeBackgroundMusic();
    }
    _isVideoClosed = true;
    // The reward always reaches the game before the dismissal, and only when it was earned.
    if (_isVideoPlayFinished) {
        _isVideoPlayFinished = false;
        NativeBridge::onVideoAdCompleted(kVideoAdNetwork);
    }
    _rewardedAd.reset();
    _isVideoLoad = false;
    NativeBridge::onVideoAdDidDismiss(kVideoAdNetwork);
}

void QVAdmobHelper_iOS::appDidBecomeActive(Ref*) {
    // While a video plays, music is paused again each time the application becomes active.
    if (_isPlayingVideo) GameSound::getInstance()->pauseBackgroundMusic();
}

// ---- full-screen callbacks ----

void QVAdmobHelper_iOS::adDidPresentFullScreenContent(FullScreenAd* ad) {
    MainThread::run([this, ad] {
        // Only the rewarded video pauses music and reports its showing; interstitials are passed
        // over here.
        if (ad != _rewardedAd.get()) return;
        NativeBridge::onVideoAdDidShow(kVideoAdNetwork);
        _isPlayingVideo = true;
        GameSound::getInstance()->pauseBackgroundMusic();
    });
}

void QVAdmobHelper_iOS::adDidDismissFullScreenContent(FullScreenAd* ad) {
    MainThread::run([this, ad] {
        // A pointer that matches neither an interstitial nor the current video, such as an ad
        // already reset, is ignored.
        if (Interstitial* slot = interstitialFor(ad)) {
            interstitialClosed(*slot, false);
        } else if (ad == _rewardedAd.get()) {
            videoClosed();
        }
    });
}

void QVAdmobHelper_iOS::adDidFailToPresentFullScreenContent(FullScreenAd* ad, const AdError&) {
    MainThread::run([this, ad] {
        if (Interstitial* slot = interstitialFor(ad)) {
            interstitialClosed(*slot, true);
        } else if (ad == _rewardedAd.get()) {
            // A video that fails to present closes like a dismissed one: no reward unless it
            // finished, then the dismissal.
            videoClosed();
        }
    });
}

// ---- banner ----

BannerView* QVAdmobHelper_iOS::bannerView() {
    if (!_adBannerView && adSdk) {
        _bannerID = kBannerUnit;
        // Sized once, for the root view's width at first use; later size changes keep this banner.
        const Size size = adSdk->adaptiveBannerSize(adSdk->getRootViewSize().width);
        _adBannerView = adSdk->createBannerView(size, _bannerID, this);
        // Starts at y equal to minus its own height, off the view's edge.
        if (_adBannerView) _adBannerView->setOrigin(Vec2(0.0f, -size.height));
    }
    return _adBannerView.get();
}

void QVAdmobHelper_iOS::showBannerAdAnimation(bool animated, double positionY) {
    BannerView* banner = bannerView();
    if (!banner) return;
    // Centred: with a root width of 800 and a banner 320 wide, x = 400 - 160 = 240.
    const double x = adSdk->getRootViewSize().width / 2.0 - banner->getFrame().size.width / 2.0;
    showBannerAdAnimation(animated ? 1 : 0, x, positionY, kBridgeBannerDuration);
}

void QVAdmobHelper_iOS::showBannerAdAnimation(int type, double positionX, double positionY, double duration) {
    BannerView* banner = bannerView();
    if (!banner) return;
    _adBannerAnimationDuration = static_cast<float>(duration);
    const Size window = adSdk->getRootViewSize();
    const Size size = banner->getFrame().size;
    const float x = static_cast<float>(positionX), y = static_cast<float>(positionY);
    Vec2 origin(x, y);
    // Type 1 starts the slide at y = -height, type 2 at the window's height, type 3 at x = -width
    // and type 4 at the window's width; any other type starts at the target itself, so the banner
    // does not move.
    switch (type) {
    case 1:
        origin = Vec2(x, -size.height);
        break;
    case 2:
        origin = Vec2(x, window.height);
        break;
    case 3:
        origin = Vec2(-size.width, y);
        break;
    case 4:
        origin = Vec2(window.width, y);
        break;
    default:
        break;
    }
    showBannerAdPosition(Vec2(x, y), origin);
}

void QVAdmobHelper_iOS::showBannerAdPosition(const Vec2& position, const Vec2& originPosition) {
    if (!_isInitCompleted) {
        // A screen asks once, on entering: the banner comes when the SDK is ready.
        _bannerAskedBeforeTheStart = BannerPlace{position, originPosition};
        if (!_isAdmobInited) initAdmob();
        return;
    }
    BannerView* banner = bannerView();
    if (!banner) return;
    _adBannerDidDismiss = false;
    _adBannerPosition = position;
    _adBannerOriginPosition = originPosition;
    // Moved to the start place only when nothing has filled yet or when it is not already at the
    // target, so a banner already in place is not jumped back.
    if (!_adBannerDidFill || !banner->getFrame().origin.equals(position)) banner->setOrigin(originPosition);
    if (!banner->hasSuperview()) banner->addToRootView();
    // A new request is made until one fills, or when _adBannerShouldRequst asks for a refresh.
    if (!_adBannerDidFill || _adBannerShouldRequst) {
        _adBannerShouldRequst = false;
        banner->loadRequest();
        // Without an ad yet the slide waits for it.
        if (!_adBannerDidFill) return;
    }
    if (!banner->getFrame().origin.equals(position)) slideBannerIn();
}

void QVAdmobHelper_iOS::showBannerAskedBeforeTheStart() {
    // Cleared before use, so the waiting banner is shown only once.
    if (!_bannerAskedBeforeTheStart) return;
    const BannerPlace place = *_bannerAskedBeforeTheStart;
    _bannerAskedBeforeTheStart.reset();
    showBannerAdPosition(place.position, place.originPosition);
}

void QVAdmobHelper_iOS::slideBannerIn() {
    // The bridge hears the banner's frame before the slide starts.
    _adBannerDidDisplay = true;
    reportBannerFrame();
    _adBannerView->slideTo(_adBannerPosition, _adBannerAnimationDuration, true);
}

void QVAdmobHelper_iOS::reportBannerFrame() {
    // Scaled by kScreenScale, which is 1 here, so positions are reported in pixels.
    NativeBridgeIOS::onBannerFrame(_adBannerPosition.y * kScreenScale,
                                   _adBannerView->getFrame().size.height * kScreenScale);
    NativeBridgeIOS::onBannerWillShow();
}

void QVAdmobHelper_iOS::dismissBannerAd() {
    // Also drops a banner still waiting for the start, so it does not appear later.
    _bannerAskedBeforeTheStart.reset();
    _adBannerDidDisplay = false;
    _adBannerDidDismiss = true;
    // A banner never made, or one already at its start place, needs no slide and no report.
    if (!_adBannerView || _adBannerView->getFrame().origin.equals(_adBannerOriginPosition)) return;
    NativeBridgeIOS::onBannerWillDismiss();
    _adBannerView->slideTo(_adBannerOriginPosition, _adBannerAnimationDuration, false);
}

void QVAdmobHelper_iOS::bannerViewDidReceiveAd() {
    MainThread::run([this] {
        _adBannerDidFill = true;
        // Slides in when the ad arrives after the show request, unless the banner was dismissed in
        // between or is already in place.
        if (_adBannerView && !_adBannerView->getFrame().origin.equals(_adBannerPosition) &&
            !_adBannerDidDismiss)
            slideBannerIn();
    });
}

// A failed request changes nothing; until an ad fills, each show request asks again.
void QVAdmobHelper_iOS::bannerViewDidFailToReceiveAd(const AdError&) {}
