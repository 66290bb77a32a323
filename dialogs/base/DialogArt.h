#pragma once

#include "cocos2d.h"
#include "game/layout/ArtSprites.h"

// Dialog art is drawn for the 768-wide phones; on device classes 6, 7 and 8 it is shown at their
// scale of 1.6, elsewhere at its own size.
float dialogArtScale();
