/*
 * Gives a modal dialog its shared modal behaviour: a window mask added under the dialog, a
 * listener that swallows every touch, and two flags that mark it entering or leaving. A dialog
 * calls beginShow or beginDismiss first and goes on only when they return true. It then runs its
 * entrance through runEntrance, which clears the entering flag itself when the move ends. The exit
 * runs through runExit, whose gone callback must call endDismiss.
 */
#include "dialogs/base/ModalFrame.h"

#include "dialogs/base/WindowMask.h"

USING_NS_CC;

void ModalFrame::addMask(Layer* dialog, int zOrder) {
    // createWindowMask returns a clear layer, so the dialog stays undimmed until it sets an
    // opacity or fades the mask.
    _mask = createWindowMask();
    dialog->addChild(_mask, zOrder);
}

void ModalFrame::swallowTouches(Layer* dialog) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The lambda forwards to the dialog's own onTouchBegan, so the dialog decides whether it
    // claims a touch. With swallowing on, a claimed touch reaches nothing beneath.
    listener->onTouchBegan = [dialog](Touch* touch, Event* event) {
        return dialog->onTouchBegan(touch, event);
    };
    // Scene-graph priority ties the listener to the dialog node, so it is removed when the dialog
    // is cleaned up.
    dialog->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);
}

void ModalFrame::fadeMask(GLubyte opacity, float seconds) {
    _mask->runAction(FadeTo::create(seconds, opacity));
}

bool ModalFrame::beginShow() {
    if (isBusy()) return false;
    _showing = true;
    return true;
}

void ModalFrame::runEntrance(GLubyte dimmed, float maskSeconds, Node* target, FiniteTimeAction* move,
                             const std::function<void()>& shown) {
    fadeMask(dimmed, maskSeconds);
    // endShow runs only after move finishes in the Sequence. Until then isBusy stays true and a
    // dismiss is refused.
    target->runAction(Sequence::create(move, CallFunc::create([this, dimmed, shown] {
                                           endShow(dimmed);
                                           if (shown) shown();
                                       }),
                                       nullptr));
}

void ModalFrame::runEntrance(Node* target, FiniteTimeAction* move, const std::function<void()>& shown) {
    target->runAction(Sequence::create(move, CallFunc::create([this, shown] {
                                           endShow();
                                           if (shown) shown();
                                       }),
                                       nullptr));
}

void ModalFrame::endShow(GLubyte dimmed) {
    // Setting the final opacity covers a mask fade that is shorter or longer than move.
    _mask->setOpacity(dimmed);
    endShow();
}

bool ModalFrame::beginDismiss() {
    if (isBusy()) return false;
    _dismissing = true;
    return true;
}

void ModalFrame::runExit(float maskSeconds, Node* target, FiniteTimeAction* move,
                         const std::function<void()>& gone) {
    fadeMask(0, maskSeconds);
    // Unlike runEntrance, no flag is cleared here. The dialog stays dismissing until gone, or
    // something it calls, calls endDismiss.
    target->runAction(Sequence::create(move, CallFunc::create(gone), nullptr));
}
