#pragma once

#include "2d/CCNode.h"

NS_CC_BEGIN

// Root of a screen's tree; the Director runs one at a time. Anchor (0.5, 0.5), placed by its
// bottom-left corner, as large as the window.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    Scene();

    bool init() override;
    virtual bool initWithSize(const Size& size);

protected:
    friend class Director;
    // True for a transition between two scenes: the Director then leaves the exit and entry calls
    // of the scenes to it (TransitionScene overrides this).
    virtual bool isTransition() const { return false; }
};

NS_CC_END
