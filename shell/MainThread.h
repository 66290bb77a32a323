#pragma once

#include <functional>

// The platform's SDKs call back on threads of their choosing; the game they reach expects the main
// thread. The main thread is the one that first asked (the shell starts on it).
namespace MainThread {

void remember();
bool isCurrent();
// Runs now when called on the main thread, otherwise queues it for the main thread's next frame.
void run(std::function<void()> work);
// On the main thread: runs at once the work queued so far, in the order it came.
void runPending();

} // namespace MainThread
