#pragma once

// The skeleton runtime: atlas, skeleton data and its JSON reader, posing and animation tracks.
#include "spine/Animation.h"
#include "spine/AnimationState.h"
#include "spine/Atlas.h"
#include "spine/AttachmentLoader.h"
#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"
#include "spine/SkeletonJson.h"
