#pragma once

#include <string>

#include "cocos2d.h"

namespace quoveras {

// Large pictures whose textures may be dropped once nothing shows them: sprites made here mark their
// texture purgeable, and a purge drops the purgeable textures that only the texture cache still holds.
class QVResourcesManager : public cocos2d::Ref {
public:
    static QVResourcesManager* getInstance();

    virtual bool init() { return true; }
    // Null when the sprite cannot be made.
    cocos2d::Sprite* createSprite(const std::string& file);
    void removeUnusedTextures();

private:
    QVResourcesManager() = default;
};

} // namespace quoveras
