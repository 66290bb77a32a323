/*
 * Creates the game's view once from the launch options, then pauses, resumes or resizes the game
 * through the director and the application as the view appears, disappears or changes size.
 */
#include "shell/RootViewController.h"

#include <cstdio>

#include "desktop/LaunchOptions.h"

USING_NS_CC;

RootViewController::~RootViewController() {
    CC_SAFE_RELEASE(_view);
}

GLViewImpl* RootViewController::loadView(const LaunchOptions& options) {
    // A second call returns the same view rather than opening another window.
    if (_view) return _view;
    const Size frame(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight));
    // Headless makes an offscreen surface of the frame's size; otherwise a window at the origin
    // with that size is opened.
    _view = options.headless ? GLViewImpl::createHeadless("Kelvor", frame)
                             : GLViewImpl::createWithRect("Kelvor", Rect(Vec2::ZERO, frame));
    if (!_view) {
        std::fputs("kelvor: cannot open a window (is there a display?); --headless runs without one\n",
                   stderr);
        return nullptr;
    }
    // Kept past the run, which ends the director and lets go of the view, for the statistics.
    _view->retain();
    return _view;
}

void RootViewController::viewDidAppear() {
    // Resumed before the animation restarts, the reverse of the pause-then-stop order in
    // viewWillDisappear.
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
}

void RootViewController::viewWillDisappear() {
    Director::getInstance()->pause();
    Director::getInstance()->stopAnimation();
}

void RootViewController::didRotateFromInterfaceOrientation() {
    GLView* view = Director::getInstance()->getOpenGLView();
    Application* application = Application::getInstance();
    // Before the view exists, or without an application, there is nothing to resize.
    if (!view || !application) return;
    const Size frame = view->getFrameSize();
    // Frame sizes are cut to whole pixels: a frame 1024.6 wide is reported as 1024.
    application->applicationScreenSizeChanged(static_cast<int>(frame.width), static_cast<int>(frame.height));
}
