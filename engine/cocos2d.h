#pragma once

// Umbrella header, as game code includes it. Each engine area keeps its own block.

// base
#include "base/CCAutoreleasePool.h"
#include "base/CCRef.h"
#include "base/CCRefPtr.h"
#include "base/CCVector.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"

// math
#include "math/CCGeometry.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"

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
#include "2d/CCActionManager.h"
#include "2d/CCLayer.h"
#include "2d/CCNode.h"
#include "2d/CCScene.h"
#include "base/CCDirector.h"
#include "base/CCEvent.h"
#include "base/CCEventDispatcher.h"
#include "base/CCEventKeyboard.h"
#include "base/CCEventListener.h"
#include "base/CCEventListenerKeyboard.h"
#include "base/CCEventListenerTouch.h"
#include "base/CCEventTouch.h"
#include "base/CCScheduler.h"
#include "base/CCTouch.h"
#include "base/ccUtils.h"

// platform
#include "platform/CCApplication.h"
#include "platform/CCApplicationProtocol.h"
#include "platform/CCFileUtils.h"
#include "platform/CCGLView.h"
#include "platform/CCGLViewHeadless.h"

// drawing: textures, sprites, labels, layers
#include "2d/CCClippingNode.h"
#include "2d/CCLabel.h"
#include "2d/CCLabelTTF.h"
#include "2d/CCProgressTimer.h"
#include "2d/CCProtocols.h"
#include "2d/CCSprite.h"
#include "2d/CCSpriteBatchNode.h"
#include "2d/CCSpriteFrame.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/ZipUtils.h"
#include "platform/CCGLViewImpl.h"
#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"
#include "renderer/CCTextureCache.h"

// actions, menus, transitions
#include "2d/ActionCreation.h"
#include "2d/CCAction.h"
#include "2d/CCActionCamera.h"
#include "2d/CCActionEase.h"
#include "2d/CCActionInstant.h"
#include "2d/CCActionInterval.h"
#include "2d/CCActionProgressTimer.h"
#include "2d/CCMenu.h"
#include "2d/CCMenuItem.h"
#include "2d/CCTransition.h"
#include "2d/CCTweenFunction.h"

// particles
#include "2d/CCParticleSystem.h"
#include "2d/CCParticleSystemQuad.h"
