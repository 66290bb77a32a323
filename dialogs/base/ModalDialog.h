#pragma once

// What the back key did to a modal dialog.
enum class BackKeyAnswer {
    kClosed,  // the dialog closes, or has begun to
    kKept,    // the dialog stays and takes the key: it is busy, or waits for an answer
    kNotMine, // the key passes on to what lies beneath
};

// What a screen asks of any modal dialog it opened. The dialog alone decides whether it may close
// now; the screen never asks after its state.
class ModalDialog {
public:
    virtual ~ModalDialog() = default;

    // A modal dialog holds the back key unless it says otherwise.
    virtual BackKeyAnswer answerBackKey() { return BackKeyAnswer::kKept; }
    // The banner came or went: re-place what it may cover.
    virtual void bannerMoved() {}
    // The player's gold changed.
    virtual void goldChanged() {}
};

namespace cocos2d {
class Node;
}

// Adds a full-window dialog layer to parent with its origin on the parent's.
void addAtOrigin(cocos2d::Node* dialog, cocos2d::Node* parent, int zOrder);
