#pragma once

#include <functional>
#include <string>

// How the simulated SDKs answer: after a delay of the frame clock's time (so headless runs repeat
// exactly), on the platform's run loop, which goes on while the game is paused, on the main thread
// for their drawing, then from a worker thread of their own for the callbacks, as the phone's SDKs
// do. The worker is waited for, so answers keep the order of their times.
namespace SdkTimer {

void after(float seconds, std::function<void()> work);
void fromWorkerThread(const std::function<void()>& work);

} // namespace SdkTimer
