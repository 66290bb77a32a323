#include "dialogs/base/DialogHost.h"

#include <utility>

USING_NS_CC;

DialogHost::DialogHost(Node* screen, std::vector<int> backKeyOrder)
    : _screen(screen), _backKeyOrder(std::move(backKeyOrder)) {}

bool DialogHost::isOpen(int tag) const {
    return _screen->getChildByTag(tag) != nullptr;
}

// The copy holds each child while the change runs, should one dialog close another.
void DialogHost::tellOpenDialogs(void (ModalDialog::*change)()) {
    const Vector<Node*> children = _screen->getChildren();
    for (Node* child : children) {
        if (auto* dialog = dynamic_cast<ModalDialog*>(child)) (dialog->*change)();
    }
}

void DialogHost::bannerMoved() {
    tellOpenDialogs(&ModalDialog::bannerMoved);
}

void DialogHost::goldChanged() {
    tellOpenDialogs(&ModalDialog::goldChanged);
}

bool DialogHost::answerBackKey() {
    for (int tag : _backKeyOrder) {
        auto* dialog = find<ModalDialog>(tag);
        if (dialog && dialog->answerBackKey() != BackKeyAnswer::kNotMine) return true;
    }
    return false;
}
