#pragma once

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"
#include "dialogs/base/ModalFrame.h"
#include "dialogs/gifts/PickGiftBoxLayerDelegate.h"

class GiftBoxSprite;

// The offer of a gift box: a dark mask, a title and three wobbling boxes. The gold is drawn by
// weight among the boxes, whatever box is tapped; the tapped position and the gold go to the
// delegate, which opens the gift-box dialog and dismisses this layer. One offer is one pick, made
// once the layer has faded in. There is no close button: every touch that misses the boxes ends
// here.
class PickGiftBoxLayer : public cocos2d::Layer, public ModalDialog {
public:
    static constexpr int kTag = 204;
    static constexpr GLubyte kMaskOpacity = 204;
    static constexpr int kBoxCount = 3;

    static PickGiftBoxLayer* create();

    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    virtual PickGiftBoxLayerDelegate* getDelegate() const { return _delegate; }
    // Not retained.
    virtual void setDelegate(PickGiftBoxLayerDelegate* delegate) { _delegate = delegate; }
    virtual bool isShowing() const { return _frame.isShowing(); }
    virtual bool isDismissing() const { return _frame.isDismissing(); }

    // Fades in over the parent; ignored during a fade.
    void show(cocos2d::Node* parent, int zOrder);
    // Fades out and removes itself; ignored during a fade.
    void dismiss();

    // The position of the box the gold is drawn from, or -1 when there is none.
    int drawBox();
    cocos2d::__Array* getBoxes() const { return _boxes; }
    cocos2d::LayerColor* getMask() const { return _frame.mask(); }

private:
    void pickAction(cocos2d::Ref* sender);
    void removeSelf();
    GiftBoxSprite* boxAt(int index) const;

    ModalFrame _frame;
    cocos2d::RefPtr<cocos2d::__Array> _boxes;
    PickGiftBoxLayerDelegate* _delegate = nullptr;
    bool _picked = false;
};
