#pragma once

#include "cocos2d.h"

// The first scene of every run: the launch image at once, then (0.1 s later) the records, the
// online configuration, sound and advertising, then a 0.3 s fade to the main menu.
class SplashLayer : public cocos2d::Layer {
public:
    static constexpr const char* kTallLaunchImage = "iPhone/Splash/Default-2436h@3x.png";
    static constexpr const char* kLaunchImage = "iPhone/Splash/Default-1280.png";
    static constexpr float kFinishLaunchDelay = 0.1f;
    static constexpr float kFadeDuration = 0.3f;

    static cocos2d::Scene* scene();
    static SplashLayer* create();

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void finishLaunch(float);

    // The launch image for a design family.
    static const char* launchImageFor(int designKind);
};
