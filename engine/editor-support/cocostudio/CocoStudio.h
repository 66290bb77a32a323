#pragma once

// Armatures made with cocostudio: their data, the data manager and the armature node.
#include "cocostudio/CCArmature.h"
#include "cocostudio/CCArmatureAnimation.h"
#include "cocostudio/CCArmatureDataManager.h"
#include "cocostudio/CCBone.h"
#include "cocostudio/CCDataReaderHelper.h"
#include "cocostudio/CCDatas.h"
