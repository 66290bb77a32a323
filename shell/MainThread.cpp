#include "shell/MainThread.h"

#include <thread>

#include "cocos2d.h"

USING_NS_CC;

namespace MainThread {

namespace {

std::thread::id& mainThreadId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

} // namespace

void remember() {
    mainThreadId() = std::this_thread::get_id();
}

bool isCurrent() {
    return std::this_thread::get_id() == mainThreadId();
}

void run(std::function<void()> work) {
    if (isCurrent()) {
        work();
        return;
    }
    // The platform's run loop, as the phone's main queue, runs also while the game is paused.
    Director::getInstance()->getPlatformScheduler()->performFunctionInCocosThread(std::move(work));
}

} // namespace MainThread
