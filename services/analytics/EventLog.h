#pragma once

#include "cocos2d.h"

// The analytics hooks the game calls at its moments of interest. This build records nothing: every
// hook returns at once and nothing depends on them.
namespace EventLog {

bool getStartupFlag();
void logEvent(const char* eventId);
void logEventLabel(const char* eventId, const char* label);
void logEventParams(const char* eventId, cocos2d::__Dictionary* params);
void logGoldGain(int source, int amount);
void logGoldSpend(int purpose, int amount);
void logStageStart(int stage);
void logStageEnd(int stage, bool passed);

} // namespace EventLog
