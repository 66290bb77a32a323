#pragma once

#include <functional>

#include "cocos2d.h"

namespace quoveras {

// Picks the running device class from the GL view's frame size, once, and answers the design
// resolution, content scale and art folder that go with it.
class QVResolutionHelper : public cocos2d::Ref {
public:
    using FrameSizeSource = std::function<cocos2d::Size()>;

    // Created on first use, which must come after the director has its GL view.
    static QVResolutionHelper* getInstance();
    // Drops the singleton; the next getInstance selects a class again.
    static void destroyInstance();
    // Where the frame size comes from: the director's GL view unless replaced (headless runs, tests).
    static void setFrameSizeSource(FrameSizeSource source);
    // The frame, read upright: the long side is the height.
    static cocos2d::Size getFrameSize();

    int getResolutionKind() const { return _resolutionKind; }
    int getDesignKind() const { return _designKind; }
    float getScaleFactor() const { return _scaleFactor; }
    static float getCurrentScale();
    cocos2d::Size getDesignResolutionSize() const;
    cocos2d::__String* getResourceFolder() const;

    cocos2d::__Array* getSupportedResolutions() const { return _supportedResolutions; }
    void setSupportedResolutions(cocos2d::__Array* resolutions);

    static int getDesignKindOf(int kind);
    static float getScaleOf(int kind);

    ~QVResolutionHelper() override;

private:
    QVResolutionHelper();
    void selectResolution();
    void applyResolution(int kind);

    int _designKind = 4;
    int _resolutionKind = 4;
    float _scaleFactor = 1.0f;
    cocos2d::__Array* _supportedResolutions = nullptr;
};

} // namespace quoveras
