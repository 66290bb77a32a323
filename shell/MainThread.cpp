#include "shell/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "cocos2d.h"

USING_NS_CC;

namespace MainThread {

namespace {

std::thread::id& mainThreadId() {
    static std::thread::id id = std::this_thread::get_id();
    return id;
}

std::mutex pendingMutex;
std::vector<std::function<void()>> pending;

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
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        pending.push_back(std::move(work));
    }
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([] { runPending(); });
}

void runPending() {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        due.swap(pending);
    }
    // Outside the lock: the work may hand over more.
    for (auto& work : due)
        work();
}

} // namespace MainThread
