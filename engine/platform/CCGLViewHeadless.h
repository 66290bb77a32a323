#pragma once

#include "platform/CCGLView.h"

NS_CC_BEGIN

// A view without any window or display: a frame size and nothing else. Scenes, touches and keys
// work through it; nothing is drawn unless a Renderer is installed.
class GLViewHeadless : public GLView {
public:
    static GLViewHeadless* create(const Size& frameSize);

    void end() override;
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    bool windowShouldClose() override { return _closed; }

private:
    bool _closed = false;
};

NS_CC_END
