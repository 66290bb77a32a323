#pragma once

#include <cassert>
#include <cstdio>

#include "platform/CCPlatformMacros.h"

// Debug-only log; release builds stay silent.
#ifndef NDEBUG
#define CCLOG(format, ...) std::fprintf(stderr, "cocos2d: " format "\n" __VA_OPT__(, ) __VA_ARGS__)
#else
#define CCLOG(...) ((void)0)
#endif
#define CCLOGWARN CCLOG
#define CCLOGINFO(...) ((void)0)
// Errors are always reported: they explain why a resource or file was refused.
#define CCLOGERROR(format, ...)                                                                              \
    std::fprintf(stderr, "cocos2d: error: " format "\n" __VA_OPT__(, ) __VA_ARGS__)

#define CCASSERT(cond, msg) assert((cond) && (msg))
#define CC_ASSERT(cond) assert(cond)

// Needs base/CCDirector.h where it is used.
#define CC_CONTENT_SCALE_FACTOR() cocos2d::Director::getInstance()->getContentScaleFactor()

#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__)*0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__)*57.29577951f)
#define CCRANDOM_MINUS1_1() ((2.0f * ((float)rand() / (float)RAND_MAX)) - 1.0f)
#define CCRANDOM_0_1() ((float)rand() / (float)RAND_MAX)
#define FLT_EPSILON_CC 1.192092896e-07F
