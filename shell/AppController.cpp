/*
 * Runs the desktop build's application shell. It creates the window, installs simulated platform
 * services (ads, consent, tracking prompt, native bridge) behind the static hooks the game calls,
 * and maps window events onto the phone's life-cycle calls. It also serves the game's requests for
 * links, mail, the store and alerts. The single instance from sharedAppDelegate owns those
 * services, and shutdown clears each static hook before freeing the object behind it. Alerts are
 * overlay dialogs whose buttons report back through alertViewClickedButtonAtIndex with the alert's
 * tag.
 */
#include "shell/AppController.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "SimpleAudioEngine.h"
#include "desktop/ads/SimulatedAdSdk.h"
#include "desktop/consent/SimulatedConsentSdk.h"
#include "desktop/overlay/PlatformOverlay.h"
#include "desktop/tracking/SimulatedTrackingPrompt.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/sound/GameSound.h"
#include "quoveras/json/QVNumber.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/localization/QVLanguage.h"
#include "shell/MainThread.h"
#include "shell/MoreAppViewController.h"
#include "shell/NativeBridgeDesktop.h"
#include "shell/QVImageCache.h"
#include "shell/RootViewController.h"
#include "shell/ShellTexts.h"
#include "shell/UserAlertView.h"
#include "shell/ads/QVAdHelperGoogleUMP.h"
#include "shell/ads/QVAdmobHelper_iOS.h"

USING_NS_CC;

namespace {

constexpr int kMaxShowRatePlayTimes = 20;
constexpr int kRemindLaterStep = 5;

using ShellTexts::chinese;
using ShellTexts::text;

// RFC 3986 unreserved characters stay; everything else is %-escaped (mailto: fields).
std::string percentEncoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // Each byte is escaped on its own, high nibble first: a space becomes "%20" and a
            // newline "%0A".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // replaced again. Replacing "ID" with "ID2" in "ID-ID" gives "ID2-ID2" and stops.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// A flag from a dictionary: a boolean, or a number (JSON text gives numbers) that is not 0.
bool flagFor(__Dictionary* dictionary, const char* key) {
    // A null dictionary, a missing key or a value of another type all read as false.
    Ref* value = dictionary ? dictionary->objectForKey(key) : nullptr;
    if (auto* flag = dynamic_cast<__Bool*>(value)) return flag->getValue();
    if (auto* number = dynamic_cast<quoveras::QVNumber*>(value)) return number->getBoolValue();
    if (auto* integer = dynamic_cast<__Integer*>(value)) return integer->getValue() != 0;
    return false;
}

// A store identifier is digits only, so it cannot change what the store address says.
bool isStoreIdentifier(const std::string& appId) {
    // The empty string is refused explicitly, since all_of alone would accept it.
    return !appId.empty() &&
           std::all_of(appId.begin(), appId.end(), [](unsigned char c) { return std::isdigit(c); });
}

std::string stringFor(__Dictionary* dictionary, const char* key) {
    auto* value = dictionary ? dynamic_cast<__String*>(dictionary->objectForKey(key)) : nullptr;
    // A missing dictionary, a missing key or a non-string value gives the empty string, which
    // callers treat as absent.
    return value ? value->getCString() : "";
}

// The first choice is the alert's cancel button, as on the phone.
void showDialog(const std::string& title, const std::string& message,
                std::vector<OverlayDialog::Choice> choices) {
    PlatformOverlay::getInstance()->show(OverlayDialog::create(title, message, std::move(choices), 0));
}

constexpr const char* kConsentFile = "consent.plist";
constexpr const char* kTrackingFile = "tracking.plist";

// "allow" or "deny" on the command line holds for the run over a kept answer; otherwise the kept
// answer counts, and without one the prompt asks, except headless, where nobody could answer.
std::unique_ptr<SimulatedTrackingPrompt> makeTrackingPrompt(const LaunchOptions& options,
                                                            const std::string& answerFile) {
    // An explicit allow or deny is turned into a status and handed over without the answer file.
    bool known = false;
    if (options.tracking == "allow" || options.tracking == "deny")
        return std::make_unique<SimulatedTrackingPrompt>(
            SimulatedTrackingPrompt::statusFromName(options.tracking, &known));
    // Any other value, an unknown word included, falls through to here. With no tracking option
    // and a headless run the unanswered state is DENIED, otherwise NOT_DETERMINED, and the answer
    // file is passed in both cases.
    const auto unanswered = options.tracking.empty() && options.headless ? TrackingPrompt::DENIED
                                                                         : TrackingPrompt::NOT_DETERMINED;
    return std::make_unique<SimulatedTrackingPrompt>(unanswered, answerFile);
}

// Where the platform's answer of that name is kept between runs: nowhere when nothing may be written
// into the data folder (another copy of the game may play on it), so the answer holds for the run.
std::string keptAnswerFile(const char* name) {
    if (DataSource::isSavingRefused()) return "";
    return FileUtils::getInstance()->getWritablePath() + name;
}

std::string noSavingMessage(DataSource::SavingStop cause) {
    switch (cause) {
    case DataSource::SavingStop::UNLOCKED_FOLDER:
        return text("数据文件夹无法锁定，本次游戏的进度不会保存。",
                    "The data folder cannot be locked: this game runs without saving.");
    case DataSource::SavingStop::UNREADABLE_SAVE:
        return text("存档无法读取，已原样保留。本次游戏从头开始，进度不会保存。",
                    "The saved game cannot be read and is left as it is: this game starts afresh and runs "
                    "without saving.");
    case DataSource::SavingStop::NONE:
    case DataSource::SavingStop::UNWRITABLE_FOLDER:
        break;
    }
    // Reached for NONE, UNWRITABLE_FOLDER and any value outside the listed cases, which all get
    // the unwritable-folder text.
    return text("数据文件夹无法写入，本次游戏的进度不会保存。",
                "The data folder cannot be written: this game runs without saving.");
}

// Told in the window too: a player who started the game from a menu sees no standard error.
void showNoSavingNotice(DataSource::SavingStop cause) {
    showDialog(text("无法保存", "Progress Not Saved"), noSavingMessage(cause),
               {{text("确定", "OK"), nullptr}});
}

// In a frame of its own, once the game has laid out its window: on the first frame when saving was
// refused at the start, otherwise in the frame after the one that stopped it.
void tellNoSaving(DataSource::SavingStop cause) {
    Director::getInstance()->getPlatformScheduler()->performFunctionInCocosThread(
        [cause] { showNoSavingNotice(cause); });
}

void showNoMailAlert() {
    showDialog(text("友情提示", "No Email Account"),
               text("请先设置您的邮件帐号。", "Please set your email account first."),
               {{text("确定", "OK"), nullptr}});
}

} // namespace

AppController* AppController::sharedAppDelegate() {
    // A function-local static, built on the first call and destroyed when the program exits.
    static AppController controller;
    return &controller;
}

AppController::AppController() = default;

AppController::~AppController() = default;

bool AppController::applicationDidFinishLaunchingWithOptions(const LaunchOptions& options) {
    Application* application = Application::getInstance();
    // The context attributes are set and converted before loadView creates the window that uses
    // them.
    application->initGLContextAttrs();
    GLViewImpl::convertAttrs();
    _viewController = std::make_unique<RootViewController>();
    GLViewImpl* view = _viewController->loadView(options);
    // Without a window, launching fails and no platform service is installed.
    if (!view) return false;
    Director::getInstance()->setOpenGLView(view);
    // installPlatform reads the window size through getWindow, so it must run after loadView has
    // made the view.
    installPlatform(options);
    // The listener is set before viewDidAppear, so a saving stop reported from then on reaches
    // tellNoSaving.
    DataSource::setSavingStopListener(tellNoSaving);
    application->setWindowEventHandler([this](Application::WindowEvent event) { handleWindowEvent(event); });
    _viewController->viewDidAppear();
    return true;
}

void AppController::installPlatform(const LaunchOptions& options) {
    const Size frame = getWindow()->getFrameSize();
    // The desktop bridge gets the window's frame size and becomes the platform behind
    // NativeBridgeIOS.
    _bridge = std::make_unique<NativeBridgeDesktop>(frame.width, frame.height);
    NativeBridgeIOS::setPlatform(_bridge.get());

    SimulatedAdSdk::Settings ads;
    bool known = false;
    ads.fill = SimulatedAdSdk::fillFromName(options.ads, &known);
    ads.loadDelay = static_cast<float>(options.adDelay);
    _adSdk = std::make_unique<SimulatedAdSdk>(ads);
    // The phone's SDK and system keep these answers between runs; the data folder does here.
    _consentSdk = std::make_unique<SimulatedConsentSdk>(
        SimulatedConsentSdk::regionFromName(options.consentRegion, &known), keptAnswerFile(kConsentFile));
    _trackingPrompt = makeTrackingPrompt(options, keptAnswerFile(kTrackingFile));
    // The static hooks get raw pointers while this controller keeps ownership, which is why
    // shutdown clears them before the objects are reset.
    QVAdmobHelper_iOS::setAdSdk(_adSdk.get());
    QVAdmobHelper_iOS::setTrackingPrompt(_trackingPrompt.get());
    QVAdHelperGoogleUMP::setConsentSdk(_consentSdk.get());
}

int AppController::run() {
    return Application::getInstance()->run();
}

void AppController::shutdown() {
    // Each static hook is cleared before the object it points at is destroyed, so nothing reaches
    // a freed service. The ad helper instance is destroyed before its SDK and prompt are removed.
    DataSource::setSavingStopListener(nullptr);
    NativeBridgeIOS::setPlatform(nullptr);
    QVAdmobHelper_iOS::destroyInstance();
    QVAdmobHelper_iOS::setAdSdk(nullptr);
    QVAdmobHelper_iOS::setTrackingPrompt(nullptr);
    QVAdHelperGoogleUMP::setConsentSdk(nullptr);
    _adSdk.reset();
    _consentSdk.reset();
    _trackingPrompt.reset();
    _bridge.reset();
    // The view controller, and with it the window, goes last.
    _viewController.reset();
}

GLViewImpl* AppController::getWindow() const {
    // Null before launching and after shutdown.
    return _viewController ? _viewController->getView() : nullptr;
}

// ---- life cycle ----

void AppController::handleWindowEvent(Application::WindowEvent event) {
    switch (event) {
    case Application::WindowEvent::FOCUS_LOST:
        applicationWillResignActive();
        break;
    case Application::WindowEvent::FOCUS_GAINED:
        applicationDidBecomeActive();
        break;
    case Application::WindowEvent::MINIMIZED:
        applicationDidEnterBackground();
        break;
    case Application::WindowEvent::RESTORED:
        applicationWillEnterForeground();
        break;
    // Closing the window runs the background step first, so pending SDK answers are delivered and
    // the background handling runs before termination.
    case Application::WindowEvent::CLOSE_REQUESTED:
        applicationDidEnterBackground();
        applicationWillTerminate();
        break;
    }
}

// The phone's audio session stops the sound while the application is inactive; here the sound
// pauses with the game and goes on from where it stood.
void AppController::applicationWillResignActive() {
    Director::getInstance()->pause();
    GameSound::getInstance()->pauseBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseAllEffects();
}

void AppController::applicationDidBecomeActive() {
    Director::getInstance()->resume();
    GameSound::getInstance()->resumeBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeAllEffects();
    GameSound::getInstance()->restoreBackgroundMusic();
    // Posted last, after the director and sound have resumed.
    __NotificationCenter::getInstance()->postNotification(QVAdmobHelper_iOS::kAppDidBecomeActiveNotification);
}

void AppController::applicationDidEnterBackground() {
    // An SDK's answer handed over before the game left (a video's reward among them) reaches the
    // game before it saves: the frame that would have delivered it may never come.
    MainThread::runPending();
    Application::getInstance()->applicationDidEnterBackground();
}

void AppController::applicationWillEnterForeground() {
    Application::getInstance()->applicationWillEnterForeground();
}

void AppController::applicationDidReceiveMemoryWarning() {
    QVImageCache::purgeSharedImageCache();
}

// ---- services ----

bool AppController::openUrl(const std::string& url) {
    Application* application = Application::getInstance();
    // Returns false when the application instance is missing or the platform cannot open the
    // address; callers use this to fall back.
    return application && application->openURL(url);
}

std::string AppController::rateUrl(bool systemAtLeast7, bool pad) {
    // The desktop opens the store's web pages: https instead of the phone's store scheme.
    std::string address;
    // On systems from 7 on, the pad gets the user-reviews page and the phone the write-review
    // page. Before 7, the phone gets a reviews listing and the pad the product page on
    // kOldStoreHost. APP_ID in each is replaced by kStoreAppId at the end.
    if (systemAtLeast7) {
        address = std::string("https://") + kStoreHost +
                  (pad ? "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=APP_ID"
                       : "/app/idAPP_ID?action=write-review");
    } else if (!pad) {
        address = std::string("https://") + kStoreHost +
                  "/WebObjects/MZStore.woa/wa/"
                  "viewContentsUserReviews?id=APP_ID&onlyLatestVersion=true&pageNumber=0&"
                  "sortOrdering=1&type=Purple+Software";
    } else {
        address =
            std::string("https://") + kOldStoreHost + "/WebObjects/MZStore.woa/wa/viewSoftware?id=APP_ID";
    }
    return replaced(address, "APP_ID", kStoreAppId);
}

void AppController::openRateUrl() {
    openUrl(rateUrl(NativeBridgeIOS::isSystemVersionAtLeast(7.0f), NativeBridgeIOS::isPad()));
}

std::string AppController::supportMailUrl(bool zh, const std::string& appName, const std::string& appVersion,
                                          const std::string& device, const std::string& system) {
    // For example, name "Game", version "1.2" and English give the subject "Game V1.2 Support".
    const std::string subject = appName + " V" + appVersion + " " + (zh ? "支持" : "Support");
    std::string body =
        zh ? "请您留下宝贵的建议和意见\n\n\n\n以下信息有助于我们确认您的问题，建议保留。\n"
           : "Please leave your suggestions and advice to us.\n\n\n\nThe following information is "
             "valuable for us to confirm the problem. Please keep in on.\n";
    body += "App Name: " + appName + "\n";
    body += "App Version: " + appVersion + "\n";
    body += "Device: " + device + "\n";
    body += "OS Version: " + system + "\n";
    // Both fields are percent-encoded so that spaces, newlines and Chinese text stay intact inside
    // the mailto link.
    return std::string("mailto:") + kSupportAddress + "?subject=" + percentEncoded(subject) +
           "&body=" + percentEncoded(body);
}

void AppController::showGameSupport() {
    utsname host{};
    // If uname fails, the device is "desktop" and the system "unknown" rather than empty fields.
    const bool known = uname(&host) == 0;
    const std::string device = known ? host.machine : "desktop";
    const std::string system = known ? std::string(host.sysname) + " " + host.release : "unknown";
    const std::string url = supportMailUrl(chinese(), NativeBridgeIOS::getAppName()->getCString(),
                                           QVAppInfo::getAppVersion()->getCString(), device, system);
    // A desktop without a mail opener cannot send mail.
    if (!openUrl(url)) {
        showNoMailAlert();
    }
}

void AppController::openGDPRTermsOfServicesUrl() {
    openUrl(std::string(kPagesHost) + "/TermsOfUse.html");
}

void AppController::openGDPRPrivacyPolicyUrl() {
    openUrl(std::string(kPagesHost) + "/PrivacyPolicy.html");
}

// ---- alerts ----

void AppController::showRateAlert() {
    // Index 0 is the first choice, Remind me later, and 1 is Rate; alertViewClickedButtonAtIndex
    // reads them by these numbers.
    auto answer = [this](int index) { alertViewClickedButtonAtIndex(UserAlertView(kRateAlert), index); };
    showDialog(
        NativeBridgeIOS::getAppName()->getCString(),
        text("跪求5星，如果您喜欢我们的游戏，请花一点点时间给我们个好评吧。非常感谢您的支持！",
             "If you enjoy playing our game, would you mind taking a moment to rate it? It won't take more "
             "than a minute. Thanks for your support!"),
        {{text("稍后显示", "Remind me later"), [answer] { answer(0); }},
         {text("去评价", "Rate"), [answer] { answer(1); }}});
}

void AppController::shareGame(const std::string& subject, const std::string& message, Image* image,
                              const std::string& url) {
    // Subject and body go into a mailto link with no recipient; when nothing opens it, the no-mail
    // alert is shown.
    const std::string body = message + "\n" + url;
    if (!openUrl("mailto:?subject=" + percentEncoded(subject) + "&body=" + percentEncoded(body))) {
        showNoMailAlert();
    }
}

void AppController::showViewController(OverlayWindow* controller) {
    // A null window is ignored.
    if (controller) PlatformOverlay::getInstance()->show(controller);
}

void AppController::openAppStore(const std::string& appId) {
    if (!isStoreIdentifier(appId)) {
        CCLOGERROR("not opening the store for \"%s\": not a store identifier", appId.c_str());
        return;
    }
    // Every occurrence of kStoreAppId in the store address is replaced by appId; an address
    // without it opens unchanged.
    openUrl(replaced(NativeBridge::getStoreUrl()->getCString(), kStoreAppId, appId));
}

void AppController::showMoreApps() {
    showViewController(MoreAppViewController::create());
}

void AppController::didCheckUpdate(__Dictionary* info) {
    // A null info reads as no update, so info is non-null from here on.
    if (!flagFor(info, "update")) return;
    const std::string title =
        std::string(text("发现新版本", "New Version")) + " " + stringFor(info, "version");
    std::string message;
    if (auto* log = dynamic_cast<__Dictionary*>(info->objectForKey("update_log"))) {
        // Chinese or English text is used when the language matches and the entry is non-empty.
        // Otherwise "Default" is used, then the built-in text below; other languages go straight
        // to "Default".
        const int code = quoveras::getCurrentLanguageCode();
        if (code == quoveras::kLanguageZh) message = stringFor(log, "Chinese");
        if (code == quoveras::kLanguageEn) message = stringFor(log, "English");
        if (message.empty()) message = stringFor(log, "Default");
    }
    if (message.empty())
        message = text("检测到版本更新，点击更新按钮更新游戏。",
                       "New version found on App Store, update application now?");
    // Kept for the Update answer, which comes later from the dialog; an empty path makes that
    // answer open the store instead.
    _updateUrl = stringFor(info, "path");
    auto answer = [this](int index) { alertViewClickedButtonAtIndex(UserAlertView(kUpdateNotice), index); };
    showDialog(title, message,
               {{text("下次再说", "Cancel"), [answer] { answer(0); }},
                {text("立即更新", "Update"), [answer] { answer(1); }}});
}

void AppController::alertViewClickedButtonAtIndex(const UserAlertView& alertView, int buttonIndex) {
    __Dictionary* info = alertView.getUserObject();
    switch (alertView.getTag()) {
    case kRateAlert: {
        QVAppInfo* appInfo = DataSource::getInstance()->getAppInfo();
        if (buttonIndex == 0) {
            // Remind later raises the stored count by 5, capped at 20 (17 becomes 20, not 22), and
            // restarts the play count from 0.
            appInfo->setShowRatePlayTimes(
                std::min(appInfo->getShowRatePlayTimes() + kRemindLaterStep, kMaxShowRatePlayTimes));
            appInfo->setPlayGameTimes(0);
        } else if (buttonIndex == 1) {
            NativeBridgeIOS::openRateUrl();
            // Rate opens the review page through the bridge and sets the rated flag if it is not
            // already set.
            if (!appInfo->isRated()) appInfo->setRated(true);
        }
        break;
    }
    case kUpdateNotice:
        // Update opens the answer's path; when the path is empty or cannot be opened, the store
        // address is opened instead.
        if (buttonIndex == 1 && !(_updateUrl.size() && openUrl(_updateUrl)))
            openUrl(NativeBridge::getStoreUrl()->getCString());
        break;
    case kNoticeWithUrl:
        if (buttonIndex == 1) {
            // A notice link prefers an explicit url over an app identifier, and the identifier
            // still goes through openAppStore's digits-only check.
            if (std::string url = stringFor(info, "url"); !url.empty()) {
                openUrl(url);
            } else if (std::string appId = stringFor(info, "appId"); !appId.empty()) {
                openAppStore(appId);
            }
        }
        break;
    case kNoticeWithScheme: {
        const std::string scheme = stringFor(info, "urlScheme");
        // The scheme is tried first without looking at the button index. If it is missing or does
        // not open, the url and then the app identifier are tried as for kNoticeWithUrl.
        if (!scheme.empty() && openUrl(scheme)) break;
        if (std::string url = stringFor(info, "url"); !url.empty()) {
            openUrl(url);
        } else if (std::string appId = stringFor(info, "appId"); !appId.empty()) {
            openAppStore(appId);
        }
        break;
    }
    default:
        break;
    }
}
