#pragma once

// The skeleton runtime with the engine's nodes.
#include "spine/Cocos2dAttachmentLoader.h"
#include "spine/SkeletonAnimation.h"
#include "spine/SkeletonRenderer.h"
#include "spine/extension.h"
#include "spine/spine.h"
