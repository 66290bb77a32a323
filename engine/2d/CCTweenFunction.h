#pragma once

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

// The easing curves the ease actions apply to an action's time t (0 to 1). The exponential ease-in
// ends at 0.999, not 1, as the engine's does: an eased move stops a thousandth short of its end.
namespace tweenfunc {

float easeIn(float time, float rate);
float easeOut(float time, float rate);
float easeInOut(float time, float rate);

float sineEaseIn(float time);
float sineEaseOut(float time);
float sineEaseInOut(float time);

float expoEaseIn(float time);
float expoEaseOut(float time);
float expoEaseInOut(float time);

float backEaseIn(float time);
float backEaseOut(float time);
float backEaseInOut(float time);

} // namespace tweenfunc

NS_CC_END
