#pragma once

#include "2d/CCNode.h"

NS_CC_BEGIN

// Draws its children only inside its stencil. The stencil is not drawn; what counts is the bounding
// box in window pixels of the stencil and its visible descendants (a rectangular stencil, such as a
// LayerColor, clips exactly; a rotated one clips to its bounding box). Nested clipping nodes clip
// to the overlap of their stencils. Without a visible stencil nothing is drawn; an inverted node
// draws its children unclipped (only rectangular, non-inverted clipping is supported).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ~ClippingNode() override;

    bool init() override;
    virtual bool init(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    bool hasContent() const { return !_children.empty(); }
    // Kept for callers: every drawn pixel of a rectangular stencil counts whatever its alpha.
    GLfloat getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(GLfloat alphaThreshold) { _alphaThreshold = alphaThreshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted);

    // The stencil enters and leaves the stage with the node.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Node* _stencil = nullptr;
    GLfloat _alphaThreshold = 1.0f;
    bool _inverted = false;
};

NS_CC_END
