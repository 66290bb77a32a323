#pragma once

#include <array>
#include <string>
#include <vector>

#include "cocos2d.h"

// The engine-side application object: configures the engine once at launch and starts the splash;
// pauses and resumes the engine, the audio and saving around stays in the background.
class AppDelegate : public cocos2d::Application {
public:
    // The texture-archive key's four words, unless KELVOR_TEXTURE_KEY gives others ("w1,w2,w3,w4",
    // each decimal or 0x hex).
    static constexpr std::array<unsigned int, 4> kDefaultTextureKey = {0x4b656c76, 0x6f722d53, 0x68656574,
                                                                       0x734b6579};

    AppDelegate();
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Design resolution, content scale and resource search paths of the running device class.
    static void setupResolution();
    // The resource search paths of a device class with its art folder.
    static std::vector<std::string> searchPathsFor(int deviceClass, const std::string& folder);
    void refreshLocalNotifications();

    // The texture key to install: the environment's, when it reads as four words, else the default.
    static std::array<unsigned int, 4> textureKey(const char* fromEnvironment);

    bool isTestResolution() const { return _isTestResolution; }
    bool isTestLanguage() const { return _isTestLanguage; }

private:
    bool _isTestResolution;
    bool _isTestLanguage;
    bool _isTestLevelEdit;
};
