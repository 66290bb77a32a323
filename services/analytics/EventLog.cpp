/*
 * Defines each hook with an empty body that ignores its arguments, and getStartupFlag as a
 * constant false.
 */
#include "services/analytics/EventLog.h"

namespace EventLog {

bool getStartupFlag() {
    return false;
}

void logEvent(const char*) {}
void logEventLabel(const char*, const char*) {}
void logEventParams(const char*, cocos2d::__Dictionary*) {}
void logGoldGain(int, int) {}
void logGoldSpend(int, int) {}
void logStageStart(int) {}
void logStageEnd(int, bool) {}

} // namespace EventLog
