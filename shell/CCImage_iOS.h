#pragma once

#include "cocos2d.h"

// Wraps an engine image for the album helper. It gives no platform picture: getUIImage and image
// answer null, so a save of it reports that there was nothing to save.
class CCImage_iOS : public cocos2d::Ref {
public:
    static CCImage_iOS* create(cocos2d::Image* image);
    ~CCImage_iOS() override;

    cocos2d::Image* getUIImage() const { return nullptr; }
    cocos2d::Image* image() const { return nullptr; }
    // The engine image it holds.
    cocos2d::Image* getEngineImage() const { return _image; }

private:
    explicit CCImage_iOS(cocos2d::Image* image);

    cocos2d::Image* _image;
};
