/*
 * Holds an engine image for the wrapper's lifetime: retained when built, released when destroyed;
 * a null image holds nothing.
 */
#include "shell/CCImage_iOS.h"

USING_NS_CC;

CCImage_iOS* CCImage_iOS::create(Image* image) {
    auto* wrapper = new (std::nothrow) CCImage_iOS(image);
    if (wrapper) wrapper->autorelease();
    return wrapper;
}

CCImage_iOS::CCImage_iOS(Image* image) : _image(image) {
    if (_image) _image->retain();
}

CCImage_iOS::~CCImage_iOS() {
    if (_image) _image->release();
}
