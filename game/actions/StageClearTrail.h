#pragma once

#include "cocos2d.h"

// Leaves a fading copy of the stage-clear banner where the node stands now, in the node's parent.
void leaveStageClearTrail(cocos2d::Node* banner);
