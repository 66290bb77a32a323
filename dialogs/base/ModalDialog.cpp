/*
 * Holds the one helper that places a full-window dialog layer at its parent's origin.
 */
#include "dialogs/base/ModalDialog.h"

#include "cocos2d.h"

USING_NS_CC;

void addAtOrigin(Node* dialog, Node* parent, int zOrder) {
    dialog->setAnchorPoint(Vec2::ZERO);
    dialog->setPosition(Vec2::ZERO);
    parent->addChild(dialog, zOrder);
}
