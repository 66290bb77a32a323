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

// scene graph, director, scheduler, events

// platform

// drawing: textures, sprites, labels, layers

// actions, menus, transitions

// particles
