#pragma once

#include "cocos2d.h"

class QVGameData;

// Temporary, until the application object and the main menu exist: the start-up steps they will
// take over, so that the program opens on the play screen of the player's game.

// The design resolution, content scale and resource search paths of the running device class.
void setupStandInResolution();

// The player's game in progress, or a new one made the player's current game.
QVGameData* currentOrNewGame();
