#pragma once

// Told when a QVMenuItemSprite is pressed and released, for rows that change their look while
// pressed.
class QVMenuItemSpriteDelegte {
public:
    virtual void menuItemSpriteSelected() = 0;
    virtual void menuItemSpriteUnselected() = 0;

protected:
    // Listeners are never deleted through this interface.
    ~QVMenuItemSpriteDelegte() = default;
};
