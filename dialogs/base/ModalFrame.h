#pragma once

#include <functional>

#include "cocos2d.h"

// What every modal dialog layer holds alike: a clear window mask it darkens behind its panel, a
// listener that takes every touch reaching the dialog, and whether the dialog is entering or
// leaving (a second show or dismiss asked for meanwhile is ignored). The dialog keeps its own
// moves; the frame runs them alongside the mask's fade.
class ModalFrame {
public:
    // Adds the mask to dialog at zOrder.
    void addMask(cocos2d::Layer* dialog, int zOrder = 0);
    // Every touch that reaches dialog goes to its onTouchBegan and ends there.
    static void swallowTouches(cocos2d::Layer* dialog);

    // False while entering or leaving; otherwise the dialog is entering from now.
    bool beginShow();
    // For entrances and exits that move more than one node.
    void fadeMask(GLubyte opacity, float seconds);
    // Fades the mask to dimmed over maskSeconds while target runs move (a delay, when the dialog
    // moves its nodes itself); when move is over the entrance ends (endShow(dimmed)) and shown, if
    // given, is called. The frame ends the entrance itself, so that none leaves its dialog entering
    // for ever, deaf to the back key and to dismiss.
    void runEntrance(GLubyte dimmed, float maskSeconds, cocos2d::Node* target,
                     cocos2d::FiniteTimeAction* move, const std::function<void()>& shown);
    // The same for a dialog that dims in its own way or not at all: the mask stays as it is.
    void runEntrance(cocos2d::Node* target, cocos2d::FiniteTimeAction* move,
                     const std::function<void()>& shown);
    // For an entrance that is over at once: the mask ends on dimmed whatever its fade reached.
    void endShow(GLubyte dimmed);
    // The same; the mask stays as its fade has it.
    void endShow() { _showing = false; }

    // False while entering or leaving; otherwise the dialog is leaving from now.
    bool beginDismiss();
    // Fades the mask out over maskSeconds while target runs move, then calls gone.
    void runExit(float maskSeconds, cocos2d::Node* target, cocos2d::FiniteTimeAction* move,
                 const std::function<void()>& gone);
    void endDismiss() { _dismissing = false; }

    bool isShowing() const { return _showing; }
    bool isDismissing() const { return _dismissing; }
    bool isBusy() const { return _showing || _dismissing; }
    cocos2d::LayerColor* mask() const { return _mask; }

private:
    cocos2d::LayerColor* _mask = nullptr; // a child of the dialog, which holds it
    bool _showing = false;
    bool _dismissing = false;
};
