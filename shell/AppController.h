#pragma once

#include <memory>
#include <string>

#include "cocos2d.h"
#include "desktop/LaunchOptions.h"

class NativeBridgeDesktop;
class OverlayWindow;
class RootViewController;
class SimulatedAdSdk;
class SimulatedConsentSdk;
class SimulatedTrackingPrompt;
class UserAlertView;

// The application delegate: builds the window around the engine's view, installs the platform's
// services (the bridge, the simulated advertising, consent and tracking), passes the window's
// life-cycle events to the engine and the sound player, and carries the services the game reaches
// through the bridge: the store review page, support mail, the terms and privacy pages.
class AppController {
public:
    enum AlertTag {
        kRateAlert = 1001,
        kUpdateNotice = 1002,
        kNoticeWithUrl = 1003,
        kNoticeWithScheme = 1004
    };

    static constexpr const char* kSupportAddress = "support@kelvor.example";
    static constexpr const char* kStoreHost = "apps.kelvor.example";
    static constexpr const char* kOldStoreHost = "itunes.kelvor.example";
    static constexpr const char* kStoreAppId = "1000000001";
    static constexpr const char* kPagesHost = "https://www.kelvor.example";

    static AppController* sharedAppDelegate();

    // Start-up: the engine application's context attributes, the window and its root view
    // controller, the platform's services and the director's view. False when no window opens.
    // The engine application (an AppDelegate) must exist.
    bool applicationDidFinishLaunchingWithOptions(const LaunchOptions& options);
    // Runs the engine application until the window closes or a run limit is reached.
    int run();
    // Lets go of the window and the platform's services.
    void shutdown();

    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void applicationWillTerminate() {}
    void applicationDidReceiveMemoryWarning();

    void openRateUrl();
    void showGameSupport();
    void openGDPRTermsOfServicesUrl();
    void openGDPRPrivacyPolicyUrl();
    void alertViewClickedButtonAtIndex(const UserAlertView& alertView, int buttonIndex);
    void showRateAlert();
    // The desktop has no share sheet: it shares by mail, the message and the address in the body.
    // A mail address cannot carry an attachment, so the picture stays behind.
    void shareGame(const std::string& subject, const std::string& message, cocos2d::Image* image,
                   const std::string& url);
    // Nothing asks for updates: no update server is known.
    void checkUpdate() {}
    bool checkHomeUpdate() const { return false; }
    void showInHouseAd() {}
    // Shows a page over the game; nothing when there is none.
    void showViewController(OverlayWindow* controller);
    // The store page of another application (the desktop has no store sheet); a store identifier
    // is digits only, anything else opens nothing.
    void openAppStore(const std::string& appId);
    // The page of the maker's other games, which opens their address in the browser.
    void showMoreApps();
    // An update notice from a dictionary with "update" (a boolean or a number), "version",
    // "update_log" and "path".
    void didCheckUpdate(cocos2d::__Dictionary* info);

    cocos2d::GLViewImpl* getWindow() const;
    RootViewController* getViewController() const { return _viewController.get(); }

    // The store review page for the system version and device.
    static std::string rateUrl(bool systemAtLeast7, bool pad);
    // The support mail as a mailto: address with its subject and body.
    static std::string supportMailUrl(bool chinese, const std::string& appName, const std::string& appVersion,
                                      const std::string& device, const std::string& system);

private:
    AppController();
    ~AppController();
    void installPlatform(const LaunchOptions& options);
    void handleWindowEvent(cocos2d::Application::WindowEvent event);
    bool openUrl(const std::string& url);

    std::unique_ptr<RootViewController> _viewController;
    std::unique_ptr<NativeBridgeDesktop> _bridge;
    std::unique_ptr<SimulatedAdSdk> _adSdk;
    std::unique_ptr<SimulatedConsentSdk> _consentSdk;
    std::unique_ptr<SimulatedTrackingPrompt> _trackingPrompt;
    std::string _updateUrl;
};
