/*
 * Gives each successful show a fresh ticket from a global counter and marks it as the one on
 * screen. A claim owns the video while the two match, and finish clears both, so it answers true
 * once.
 */
#include "services/bridge/RewardedVideoClaim.h"

#include "services/bridge/NativeBridge.h"

namespace {

// Numbers the videos shown; 0 is no video.
unsigned long lastTicket = 0;
unsigned long ticketOnScreen = 0;

} // namespace

bool RewardedVideoClaim::show() {
    if (!NativeBridge::showVideoAd()) return false;
    _ticket = ++lastTicket;
    ticketOnScreen = _ticket;
    return true;
}

bool RewardedVideoClaim::owns() const {
    return _ticket != 0 && _ticket == ticketOnScreen;
}

bool RewardedVideoClaim::finish() {
    if (!owns()) return false;
    _ticket = 0;
    ticketOnScreen = 0;
    return true;
}
