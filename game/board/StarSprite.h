#pragma once

#include "cocos2d.h"
#include "game/model/StarData.h"

// One cat on the board: shows the image of its StarData and looks selected, unselected or dimmed.
// Keeps its StarData alive, so the model may re-key the cat while the sprite still shows it.
class StarSprite : public cocos2d::Sprite {
public:
    static constexpr int kSelectedFrameTag = 1;

    // Null when the cat's frame is not in the sprite-frame cache.
    static StarSprite* create(StarData* star);

    StarData* getStarData() const { return _star; }

    // The selection ring behind the cat, the selected image and a small hop; once only.
    void showSelected();
    void showUnselected();
    // Shows the image of the cat's current colour (after a recolour).
    void updateFrame();
    void dim();
    void undim();

private:
    bool initWithStar(StarData* star);

    cocos2d::RefPtr<StarData> _star;
};
