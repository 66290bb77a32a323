/*
 * Configures the engine at launch: it makes sure there is a GL view, applies the device class's
 * design resolution, content scale and search paths, and installs the texture-archive key. It then
 * runs the splash or the test screen. Going to the background pauses drawing and audio, saves the
 * shared records and cancels local notifications; coming back resumes drawing and audio.
 */
#include "screens/app/AppDelegate.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "game/records/DataSource.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/app/SplashLayer.h"
#include "screens/app/TestLayer.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

// The art folder searched after the class's own, chosen by the device class itself.
std::string fallbackFolder(int deviceClass) {
    switch (deviceClass) {
    case 4:
    case 5:
    case 8:
        return "768x1280";
    case 9:
        return "1536x2048";
    default:
        return "";
    }
}

} // namespace

AppDelegate::AppDelegate() : _isTestResolution(false), _isTestLanguage(false), _isTestLevelEdit(false) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    // Red, green, blue and alpha get 8 bits each, with a 24-bit depth buffer, an 8-bit stencil and
    // no multisampling.
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8, 0};
    GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A host may already have set a view. If making one fails as well, launch stops by returning
    // false.
    if (!director->getOpenGLView()) director->setOpenGLView(GLViewImpl::create("Kelvor"));
    if (!director->getOpenGLView()) return false;
    director->setDisplayStats(false);
    // A developer build sets these to start on the test screen.
    _isTestResolution = false;
    _isTestLanguage = false;
    _isTestLevelEdit = false;
    // This must follow the GL view, because the resolution helper reads the frame size from that
    // view on first use.
    setupResolution();
    director->setAnimationInterval(1.0f / 60.0f);
    Image::setPVRImagesHavePremultipliedAlpha(true);
    // The key is installed before any scene is built, since scenes load their textures while
    // initialising.
    const std::array<unsigned int, 4> key = textureKey(std::getenv("KELVOR_TEXTURE_KEY"));
    ZipUtils::setPvrEncryptionKey(key[0], key[1], key[2], key[3]);
    // Both flags were just cleared, so this picks the splash.
    Scene* scene = (_isTestResolution || _isTestLanguage)
                       ? TestLayer::scene(_isTestLanguage, _isTestResolution, _isTestLevelEdit)
                       : SplashLayer::scene();
    director->runWithScene(scene);
    return true;
}

// The test screen calls this again after narrowing the supported resolutions, so it must reapply
// every setting.
void AppDelegate::setupResolution() {
    quoveras::QVResolutionHelper* resolution = quoveras::QVResolutionHelper::getInstance();
    const Size design = resolution->getDesignResolutionSize();
    Director* director = Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(design.width, design.height,
                                                       ResolutionPolicy::SHOW_ALL);
    director->setContentScaleFactor(resolution->getScaleFactor());
    FileUtils::getInstance()->setSearchPaths(
        searchPathsFor(resolution->getResolutionKind(), resolution->getResourceFolder()->getCString()));
}

std::vector<std::string> AppDelegate::searchPathsFor(int deviceClass, const std::string& folder) {
    // Paths are searched in order, so art in the class's own folder wins over the same names in
    // the fallback folder added last.
    std::vector<std::string> paths = {folder, "Sound", "Font"};
    // Example: searchPathsFor(9, "art") gives art, Sound, Font, 1536x2048. Classes 4, 5 and 8 add
    // 768x1280 instead, and any other class adds nothing because the empty result is skipped.
    if (std::string fallback = fallbackFolder(deviceClass); !fallback.empty()) paths.push_back(fallback);
    return paths;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseAllEffects();
    DataSource::saveShared();
    refreshLocalNotifications();
}

void AppDelegate::refreshLocalNotifications() {
    NativeBridge::cancelAllLocalNotifications();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeBackgroundMusic();
    CocosDenshion::SimpleAudioEngine::getInstance()->resumeAllEffects();
}

std::array<unsigned int, 4> AppDelegate::textureKey(const char* fromEnvironment) {
    if (!fromEnvironment || !*fromEnvironment) return kDefaultTextureKey;
    std::array<unsigned int, 4> key{};
    std::stringstream words(fromEnvironment);
    std::string word;
    size_t count = 0;
    // Each comma-separated word must be a whole number in decimal, 0x hex or leading-0 octal and
    // fit in 32 bits. A fifth word, an empty word or trailing characters give the default.
    // Example: "1,0x2,3,4" yields {1, 2, 3, 4}.
    while (std::getline(words, word, ',')) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(word.c_str(), &end, 0);
        if (count == key.size() || word.empty() || *end != '\0' || value > 0xffffffffUL)
            return kDefaultTextureKey;
        key[count++] = static_cast<unsigned int>(value);
    }
    // Fewer than four words, as in "1,2,3", also give the default.
    return count == key.size() ? key : kDefaultTextureKey;
}
