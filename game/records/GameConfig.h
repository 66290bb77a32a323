#pragma once

#include "cocos2d.h"

class PropConfig;

// Read-only game configuration: the props' prices and unlock stages from the bundle, and the
// scale of skeleton animations on this device.
class GameConfig : public cocos2d::Ref {
public:
    static GameConfig* getInstance();
    // Forgets the instance, so the next use reads the configuration again (tests).
    static void destroyInstance();

    // The configuration of a prop id, or null; the file is read on the first call.
    PropConfig* getPropConfig(int propId);
    virtual float getSkeletonScale() const { return _skeletonScale; }

private:
    GameConfig();
    void loadPropConfigs();

    cocos2d::RefPtr<cocos2d::__Dictionary> _props;
    float _skeletonScale = 0.0f;
};
