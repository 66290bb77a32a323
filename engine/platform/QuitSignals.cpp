#include "platform/QuitSignals.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <csignal>

NS_CC_BEGIN

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// Lock-free, so the handler may set it and any thread read it.
std::atomic<bool> s_arrived = false;
static_assert(std::atomic<bool>::is_always_lock_free);

// Only the first object installs; those made while it lives share its handlers.
int s_objects = 0;
std::array<struct sigaction, kSignals.size()> s_previous{};
std::array<bool, kSignals.size()> s_installed{};

void noteQuitSignal(int) {
    s_arrived = true;
}

} // namespace

QuitSignals::QuitSignals() {
    if (s_objects++ > 0) return;
    s_arrived = false;
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Whoever started the program may hold these signals back until the handlers are in place
    // (a launcher does, while the libraries load): one that came meanwhile arrives now.
    sigset_t handled;
    sigemptyset(&handled);
    for (size_t i = 0; i < kSignals.size(); ++i) {
        s_installed[i] = sigaction(kSignals[i], nullptr, &s_previous[i]) == 0 &&
                         s_previous[i].sa_handler == SIG_DFL && sigaction(kSignals[i], &action, nullptr) == 0;
        if (s_installed[i]) sigaddset(&handled, kSignals[i]);
    }
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
}

QuitSignals::~QuitSignals() {
    if (--s_objects > 0) return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (s_installed[i]) sigaction(kSignals[i], &s_previous[i], nullptr);
}

bool QuitSignals::arrived() {
    return s_arrived;
}

bool QuitSignals::take() {
    return s_arrived.exchange(false);
}

NS_CC_END
