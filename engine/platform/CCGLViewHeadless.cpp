/*
 * Makes a view with only a frame size; end marks it closed for windowShouldClose and drops a
 * reference.
 */
#include "platform/CCGLViewHeadless.h"

NS_CC_BEGIN

GLViewHeadless* GLViewHeadless::create(const Size& frameSize) {
    auto* view = new (std::nothrow) GLViewHeadless();
    if (!view) return nullptr;
    view->setFrameSize(frameSize.width, frameSize.height);
    view->autorelease();
    return view;
}

void GLViewHeadless::end() {
    _closed = true;
    release();
}

NS_CC_END
