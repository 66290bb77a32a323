#pragma once

#include <map>
#include <memory>
#include <string>

#include "desktop/ads/AdSdk.h"

// The desktop's advertising SDK: test ads drawn in the window. The banner is a strip over the
// game; interstitials and rewarded videos cover the window with a countdown and a close button;
// a rewarded video grants its reward only when it ran to its end. Whether requests fill, fail or
// come back empty, and how long they take, is set for each run.
class SimulatedAdSdk : public AdSdk {
public:
    enum class Fill { FILL, EMPTY, FAIL };

    struct Settings {
        Fill fill = Fill::FILL;
        // Game seconds from a request to its answer.
        float loadDelay = 0.5f;
        float startDelay = 0.2f;
        float interstitialSeconds = 5.0f;
        float videoSeconds = 10.0f;
    };

    static Fill fillFromName(const std::string& name, bool* known);

    explicit SimulatedAdSdk(Settings settings) : _settings(settings) {}

    void start(std::function<void()> completion) override;
    void setApplicationVolume(float volume) override { _volume = volume; }
    void setAdvertiserTrackingEnabled(bool enabled) override { _trackingEnabled = enabled; }
    void commitMetaData(const std::string& key, bool value) override { _metaData[key] = value; }
    void loadInterstitial(const std::string& adUnitId, FullScreenAdLoaded completion) override;
    void loadRewarded(const std::string& adUnitId, FullScreenAdLoaded completion) override;
    cocos2d::Size getRootViewSize() const override;
    cocos2d::Size adaptiveBannerSize(float width) const override;
    std::unique_ptr<BannerView> createBannerView(const cocos2d::Size& size, const std::string& adUnitId,
                                                 BannerViewDelegate* delegate) override;

    bool isStarted() const { return _started; }
    float getVolume() const { return _volume; }
    const std::map<std::string, bool>& getMetaData() const { return _metaData; }
    const Settings& getSettings() const { return _settings; }

private:
    void load(FullScreenAd::Kind kind, const std::string& adUnitId, FullScreenAdLoaded completion);
    static void answer(FullScreenAd::Kind kind, const std::string& adUnitId, float seconds, Fill fill,
                       const FullScreenAdLoaded& completion);

    Settings _settings;
    bool _started = false;
    float _volume = 1.0f;
    bool _trackingEnabled = false;
    std::map<std::string, bool> _metaData;
};
