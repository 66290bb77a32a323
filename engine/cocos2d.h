#pragma once

// Umbrella header, as game code includes it. Each engine area keeps its own block.

// base
#include "base/CCAutoreleasePool.h"
#include "base/CCRef.h"
#include "base/CCVector.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"

// math
#include "math/CCGeometry.h"
#include "math/Vec2.h"

// containers and values
#include "base/CCArray.h"
#include "base/CCBool.h"
#include "base/CCData.h"
#include "base/CCDictionary.h"
#include "base/CCDouble.h"
#include "base/CCFloat.h"
#include "base/CCInteger.h"
#include "base/CCMap.h"
#include "base/CCNotificationCenter.h"
#include "base/CCString.h"
#include "base/CCValue.h"

// scene graph, director, scheduler, events

// platform
#include "platform/CCFileUtils.h"

// drawing: textures, sprites, labels, layers

// actions, menus, transitions

// particles
