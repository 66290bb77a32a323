#include "desktop/overlay/SdkTimer.h"

#include <atomic>
#include <thread>

#include "cocos2d.h"

USING_NS_CC;

namespace SdkTimer {

namespace {

// A target of our own for the scheduler, never a node, so no scene change cancels an answer.
int timerTarget;
std::atomic<unsigned long> nextKey{0};

} // namespace

void after(float seconds, std::function<void()> work) {
    const std::string key = "sdk-answer-" + std::to_string(nextKey++);
    Director::getInstance()->getPlatformScheduler()->schedule([work = std::move(work)](float) { work(); },
                                                              &timerTarget, 0.0f, 0, seconds, false, key);
}

void fromWorkerThread(const std::function<void()>& work) {
    std::thread worker(work);
    worker.join();
}

} // namespace SdkTimer
