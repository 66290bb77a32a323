#include "shell/MainThread.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace MainThread {

namespace {

using Task = std::shared_ptr<std::function<void()>>;

std::thread::id& mainThreadId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

// The work other threads handed over, in order. The scheduler's queue owns each piece, so work
// that a finished director dropped is gone from here too.
std::mutex pendingMutex;
std::vector<std::weak_ptr<std::function<void()>>> pending;

void runOnce(const Task& task) {
    if (!*task) return;
    std::function<void()> work = std::move(*task);
    *task = nullptr;
    work();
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
    Task task = std::make_shared<std::function<void()>>(std::move(work));
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        pending.push_back(task);
    }
    // The frame runs everything handed over up to this piece, which it holds until then; the
    // platform's run loop, as the phone's main queue, runs also while the game is paused.
    Director::getInstance()->getPlatformScheduler()->performFunctionInCocosThread([task] { runPending(); });
}

void runPending() {
    std::vector<std::weak_ptr<std::function<void()>>> due;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        due.swap(pending);
    }
    // Outside the lock: the work may hand over more.
    for (const auto& handedOver : due) {
        if (Task task = handedOver.lock()) runOnce(task);
    }
}

} // namespace MainThread
