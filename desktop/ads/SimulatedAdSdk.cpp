/*
 * Draws the simulated SDK's ads in the platform overlay. A load request waits the configured delay
 * on SdkTimer, then answers with a new SimulatedFullScreenAd, a no-fill error or a network error
 * according to the Fill setting; before start has finished it is always a network error.
 * Presenting a loaded ad hides the presenter's view, shows a FullScreenAdWindow, and reports
 * presentation, reward and dismissal through SdkTimer::fromWorkerThread, as the phone's SDK does.
 * The banner view keeps its frame in window points and converts it to design coordinates for its
 * BannerWindow only once it is added to the root view; a load request then fills the strip, or
 * not, and tells the delegate.
 */
#include "desktop/ads/SimulatedAdSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/overlay/PlatformOverlay.h"
#include "desktop/overlay/SdkTimer.h"

USING_NS_CC;

namespace {

// Error codes carried in AdError: no fill, network failure, and presenting an ad that was already
// shown.
constexpr int kErrorNoFill = 3;
constexpr int kErrorNetwork = 2;
constexpr int kErrorAlreadyShown = 19;
// The adaptive banner height scales with the width from a 320 by 50 base and is clamped between 50
// and 90 points; see adaptiveBannerSize.
constexpr float kBannerBaseWidth = 320.0f;
constexpr float kBannerBaseHeight = 50.0f;
constexpr float kBannerMaxHeight = 90.0f;
constexpr float kCloseSize = 44.0f;
constexpr float kMargin = 12.0f;
const Color4B kAdBackground(20, 24, 38, 255);
const Color4B kCreative(255, 153, 51, 255);
const Color4B kBannerColour(255, 214, 102, 255);
const Color4B kCloseColour(90, 90, 100, 255);

Label* label(const std::string& text, float size, const Color4B& colour) {
    Label* made = Label::createWithSystemFont(text, PlatformOverlay::kFont, size);
    made->setTextColor(colour);
    return made;
}

// Rounded up, so the countdown never shows 0. For example, 0.2 s left shows as 1, and at zero or
// below tick replaces the text instead.
std::string secondsLeft(float seconds) {
    return std::to_string(static_cast<int>(std::ceil(seconds)));
}

// A full-screen test ad: the window covered, a countdown at the top left, a close button at the
// top right that is there from the start. The back key closes it as that button does.
class FullScreenAdWindow : public OverlayWindow {
public:
    // Builds the window with onClose wired to both the close button and the back key, then
    // autoreleases it, so the caller must add it to a parent (PlatformOverlay::show) to keep it.
    static FullScreenAdWindow* create(bool rewarded, float seconds, std::function<void()> onEnd,
                                      std::function<void()> onClose) {
        auto* window = new FullScreenAdWindow(rewarded, seconds, std::move(onEnd));
        window->build(std::move(onClose));
        window->autorelease();
        return window;
    }

private:
    // Modal: while shown it claims every touch, and it gets the back key while it is the top modal
    // window.
    FullScreenAdWindow(bool rewarded, float seconds, std::function<void()> onEnd)
        : OverlayWindow(true), _rewarded(rewarded), _left(seconds), _onEnd(std::move(onEnd)) {}

    // The creative is centred in the window, its title is placed in the creative's own
    // coordinates, and the countdown is anchored at its left edge on the close button's row.
    void build(Callback onClose) {
        Node::init();
        const Size window = Director::getInstance()->getWinSize();
        addChild(LayerColor::create(kAdBackground, window.width, window.height));
        const float side = std::min(window.width, window.height) * 0.7f;
        LayerColor* creative = LayerColor::create(kCreative, side, side * 0.6f);
        creative->setPosition(Vec2((window.width - side) / 2.0f, (window.height - side * 0.6f) / 2.0f));
        addChild(creative);
        Label* title = label(_rewarded ? "Rewarded video" : "Advertisement", 26.0f, Color4B::WHITE);
        title->setPosition(Vec2(side / 2.0f, side * 0.3f));
        creative->addChild(title);
        Label* note = label("Test ad", 16.0f, Color4B::WHITE);
        note->setPosition(Vec2(window.width / 2.0f, creative->getPositionY() - 24.0f));
        addChild(note);
        _countdown = label("", 18.0f, Color4B::WHITE);
        _countdown->setAnchorPoint(Vec2(0.0f, 0.5f));
        _countdown->setPosition(Vec2(kMargin, window.height - kMargin - kCloseSize / 2.0f));
        addChild(_countdown);
        // onClose is copied for the back key before it is moved into the button, so both hold a
        // callable.
        setBackKeyAction(onClose);
        // The button is 1.6 times kCloseSize wide (70.4 by 44 points) and is inset kMargin from
        // the top right corner.
        addButton("Close",
                  Rect(window.width - kMargin - kCloseSize * 1.6f, window.height - kMargin - kCloseSize,
                       kCloseSize * 1.6f, kCloseSize),
                  std::move(onClose), kCloseColour);
        showCountdown();
        // Runs on the scheduler that OverlayWindow installs; tick removes it by the same key,
        // "countdown".
        schedule([this](float dt) { tick(dt); }, "countdown");
    }

    // Counts down by frame time and ends once: the schedule is stopped and onEnd runs, which
    // grants the reward for a rewarded ad. Closing earlier removes the window with cleanup, which
    // unschedules tick, so onEnd never runs. The window stays open after the end until it is
    // closed.
    void tick(float dt) {
        _left -= dt;
        if (_left > 0.0f) {
            showCountdown();
            return;
        }
        unschedule("countdown");
        _countdown->setString(_rewarded ? "Reward granted" : "");
        if (_onEnd) _onEnd();
    }

    void showCountdown() {
        _countdown->setString(_rewarded ? "Reward in " + secondsLeft(_left) + " s" : secondsLeft(_left));
    }

    bool _rewarded;
    float _left;
    std::function<void()> _onEnd;
    Label* _countdown = nullptr;
};

// Each callback posted through SdkTimer holds a shared_ptr to the ad, keeping it alive until the
// callback runs even if the caller drops it; shared_from_this requires the ad to be owned by a
// shared_ptr, as answer makes it.
class SimulatedFullScreenAd : public FullScreenAd,
                              public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    SimulatedFullScreenAd(Kind kind, std::string unit, float seconds)
        : _kind(kind), _unit(std::move(unit)), _seconds(seconds) {}

    Kind getKind() const override { return _kind; }
    const std::string& getAdUnitId() const override { return _unit; }
    void setDelegate(FullScreenAdDelegate* delegate) override { _delegate = delegate; }
    bool canPresent() const override { return !_presented; }

    // A repeated present shows nothing and reports kErrorAlreadyShown to the delegate
    // asynchronously. A first present marks the ad as shown before anything else, hides the
    // presenter's view, shows the window and only then posts the presentation callback.
    void present(PresentingViewController* rootViewController,
                 std::function<void()> userDidEarnReward) override {
        std::shared_ptr<SimulatedFullScreenAd> self = shared_from_this();
        if (_presented) {
            SdkTimer::fromWorkerThread([self] {
                if (self->_delegate)
                    self->_delegate->adDidFailToPresentFullScreenContent(
                        self.get(), AdError{kErrorAlreadyShown, "Ad already shown"});
            });
            return;
        }
        _presented = true;
        _presenter = rootViewController;
        if (_presenter) _presenter->viewWillDisappear();
        // Forwards the reward only for REWARDED ads and posts it off the main thread, like the
        // SDK's other callbacks.
        auto reward = [self, userDidEarnReward] {
            if (self->_kind == Kind::REWARDED && userDidEarnReward)
                SdkTimer::fromWorkerThread(userDidEarnReward);
        };
        FullScreenAdWindow* window = FullScreenAdWindow::create(_kind == Kind::REWARDED, _seconds, reward,
                                                                [self] { self->closeWindow(); });
        _window = window;
        PlatformOverlay::getInstance()->show(window);
        SdkTimer::fromWorkerThread([self] {
            if (self->_delegate) self->_delegate->adDidPresentFullScreenContent(self.get());
        });
    }

private:
    // A null _window makes a repeated close (the button, then the back key) do nothing.
    void closeWindow() {
        if (!_window) return;
        _window->close();
        _window = nullptr;
        // The view is back before the SDK reports the dismissal.
        if (_presenter) _presenter->viewDidAppear();
        _presenter = nullptr;
        std::shared_ptr<SimulatedFullScreenAd> self = shared_from_this();
        SdkTimer::fromWorkerThread([self] {
            if (self->_delegate) self->_delegate->adDidDismissFullScreenContent(self.get());
        });
    }

    Kind _kind;
    std::string _unit;
    float _seconds;
    FullScreenAdDelegate* _delegate = nullptr;
    // Never reset, so canPresent stays false after the first present.
    bool _presented = false;
    OverlayWindow* _window = nullptr;
    PresentingViewController* _presenter = nullptr;
};

// The banner strip: takes the touches inside it (a tap on an ad only logs it).
class BannerWindow : public OverlayWindow {
public:
    // Node::init is called directly, since there is no init of its own; the strip stays empty
    // until fill.
    static BannerWindow* create() {
        auto* window = new BannerWindow();
        window->Node::init();
        window->autorelease();
        return window;
    }

    // Non-modal and without buttons: it claims a touch only inside its strip, and only after it
    // has been filled, so taps elsewhere reach the game.
    bool containsWorldPoint(const Vec2& point) const override {
        return isVisible() && _filled &&
               Rect(Vec2::ZERO, getContentSize()).containsPoint(convertToNodeSpace(point));
    }

    // Idempotent. The strip is drawn at the current content size, so addToRootView must have sized
    // the window first.
    void fill() {
        if (_filled) return;
        _filled = true;
        const Size size = getContentSize();
        addChild(LayerColor::create(kBannerColour, size.width, size.height));
        Label* text = label("Test ad - Kelvor banner", 14.0f, PlatformOverlay::kInk);
        text->setPosition(Vec2(size.width / 2.0f, size.height / 2.0f));
        addChild(text);
    }

private:
    BannerWindow() : OverlayWindow(false) {}
    bool _filled = false;
};

// The frame is kept in window points. The BannerWindow exists only after addToRootView, so earlier
// moves only update the frame, which addToRootView then uses.
class SimulatedBannerView : public BannerView {
public:
    SimulatedBannerView(const Size& size, const SimulatedAdSdk::Settings& settings,
                        BannerViewDelegate* delegate)
        : _frame(Vec2::ZERO, size), _settings(settings), _delegate(delegate) {}

    // Removes the strip from the overlay and balances the retain taken in addToRootView.
    ~SimulatedBannerView() override {
        if (_window) {
            _window->close();
            _window->release();
        }
    }

    Rect getFrame() const override { return _frame; }

    // Stops a slide in progress, so a running MoveTo cannot carry the strip away from the new
    // origin.
    void setOrigin(const Vec2& origin) override {
        _frame.origin = origin;
        if (_window) {
            _window->stopAllActions();
            _window->setPosition(designOrigin());
        }
    }

    // The frame takes the target at once, so getFrame reports the destination while the strip is
    // still moving. easeOut chooses a sine ease that slows at the end; otherwise the ease speeds
    // up.
    void slideTo(const Vec2& origin, float seconds, bool easeOut) override {
        _frame.origin = origin;
        if (!_window) return;
        _window->stopAllActions();
        auto* move = MoveTo::create(seconds, designOrigin());
        _window->runAction(easeOut ? static_cast<ActionInterval*>(EaseSineOut::create(move))
                                   : static_cast<ActionInterval*>(EaseSineIn::create(move)));
    }

    bool hasSuperview() const override { return _window != nullptr; }

    void addToRootView() override {
        if (_window) return;
        _window = BannerWindow::create();
        _window->retain();
        // The window rect is converted with its y axis flipped, so its bottom edge becomes the
        // design origin.
        const Rect design = PlatformOverlay::rectToDesign(_frame);
        _window->setContentSize(design.size);
        _window->setPosition(design.origin);
        PlatformOverlay::getInstance()->show(_window);
    }

    void loadRequest() override {
        // The fill setting is read when the request is made, not when the answer comes.
        const SimulatedAdSdk::Fill fill = _settings.fill;
        // The answer holds nothing of the view: a view that is gone (or a run that ended first,
        // dropping the timer) gets no answer and leaves nothing behind.
        SdkTimer::after(_settings.loadDelay, [fill, view = std::weak_ptr<SimulatedBannerView*>(_self)] {
            if (auto alive = view.lock()) (*alive)->answer(fill);
        });
    }

private:
    Vec2 designOrigin() const { return PlatformOverlay::rectToDesign(_frame).origin; }

    // The strip is filled only if it was already added. The delegate pointer is copied out, so the
    // posted callback does not touch the view. EMPTY reports no fill; FAIL reports a network
    // error.
    void answer(SimulatedAdSdk::Fill fill) {
        if (fill == SimulatedAdSdk::Fill::FILL && _window) _window->fill();
        BannerViewDelegate* delegate = _delegate;
        SdkTimer::fromWorkerThread([fill, delegate] {
            if (fill == SimulatedAdSdk::Fill::FILL) {
                delegate->bannerViewDidReceiveAd();
            } else {
                delegate->bannerViewDidFailToReceiveAd(fill == SimulatedAdSdk::Fill::EMPTY
                                                           ? AdError{kErrorNoFill, "No fill"}
                                                           : AdError{kErrorNetwork, "Request failed"});
            }
        });
    }

    Rect _frame;
    SimulatedAdSdk::Settings _settings;
    BannerViewDelegate* _delegate;
    BannerWindow* _window = nullptr;
    // The only owner of this pointer, so it dies with the view and any pending weak_ptr expires.
    std::shared_ptr<SimulatedBannerView*> _self = std::make_shared<SimulatedBannerView*>(this);
};

} // namespace

// An unknown name sets known to false and returns FILL, the Settings default.
SimulatedAdSdk::Fill SimulatedAdSdk::fillFromName(const std::string& name, bool* known) {
    *known = true;
    if (name == "fill") return Fill::FILL;
    if (name == "empty") return Fill::EMPTY;
    if (name == "fail") return Fill::FAIL;
    *known = false;
    return Fill::FILL;
}

// _started becomes true only after startDelay, so a load requested before then fails with a
// network error.
void SimulatedAdSdk::start(std::function<void()> completion) {
    SdkTimer::after(_settings.startDelay, [this, completion = std::move(completion)] {
        _started = true;
        SdkTimer::fromWorkerThread(completion);
    });
}

void SimulatedAdSdk::loadInterstitial(const std::string& adUnitId, FullScreenAdLoaded completion) {
    load(FullScreenAd::Kind::INTERSTITIAL, adUnitId, std::move(completion));
}

void SimulatedAdSdk::loadRewarded(const std::string& adUnitId, FullScreenAdLoaded completion) {
    load(FullScreenAd::Kind::REWARDED, adUnitId, std::move(completion));
}

// Duration and fill are fixed when the request is made. For example, a loadRewarded call before
// start has finished gets "Request failed" after loadDelay (0.5 s), even if start finishes
// meanwhile.
void SimulatedAdSdk::load(FullScreenAd::Kind kind, const std::string& adUnitId,
                          FullScreenAdLoaded completion) {
    const float seconds =
        kind == FullScreenAd::Kind::REWARDED ? _settings.videoSeconds : _settings.interstitialSeconds;
    const Fill fill = _started ? _settings.fill : Fill::FAIL;
    SdkTimer::after(_settings.loadDelay, [kind, adUnitId, seconds, fill, completion = std::move(completion)] {
        SdkTimer::fromWorkerThread([&] { answer(kind, adUnitId, seconds, fill, completion); });
    });
}

// Each FILL makes a new ad, so every successful load gives a fresh ad that can still be presented.
void SimulatedAdSdk::answer(FullScreenAd::Kind kind, const std::string& adUnitId, float seconds, Fill fill,
                            const FullScreenAdLoaded& completion) {
    switch (fill) {
    case Fill::FILL:
        completion(std::make_shared<SimulatedFullScreenAd>(kind, adUnitId, seconds), std::nullopt);
        break;
    case Fill::EMPTY:
        completion(nullptr, AdError{kErrorNoFill, "No fill"});
        break;
    case Fill::FAIL:
        completion(nullptr, AdError{kErrorNetwork, "Request failed"});
        break;
    }
}

Size SimulatedAdSdk::getRootViewSize() const {
    return PlatformOverlay::windowSizeInPoints();
}

// For example, width 375 gives round(58.59) = 59; width 320 gives 50; width 1024 gives 160,
// clamped to 90; widths under 320 are clamped up to 50.
Size SimulatedAdSdk::adaptiveBannerSize(float width) const {
    const float height = std::clamp(std::round(width * kBannerBaseHeight / kBannerBaseWidth),
                                    kBannerBaseHeight, kBannerMaxHeight);
    return Size(width, height);
}

// The ad unit is not used; every banner takes the same settings.
std::unique_ptr<BannerView> SimulatedAdSdk::createBannerView(const Size& size, const std::string&,
                                                             BannerViewDelegate* delegate) {
    return std::make_unique<SimulatedBannerView>(size, _settings, delegate);
}
