#include "dialogs/base/DialogHost.h"

#include <algorithm>
#include <utility>

USING_NS_CC;

DialogHost::DialogHost(Node* screen, std::vector<int> backKeyOrder)
    : _screen(screen), _backKeyOrder(std::move(backKeyOrder)) {}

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

// The table's dialogs in its order, then every other open dialog from the top down, so that one the
// table forgot still takes the key instead of letting it fall to the screen.
bool DialogHost::answerBackKey() {
    std::vector<ModalDialog*> asked;
    for (int tag : _backKeyOrder) {
        if (auto* dialog = findUnder<ModalDialog>(tag)) asked.push_back(dialog);
    }
    const Vector<Node*>& children = _screen->getChildren();
    std::vector<Node*> others(children.rbegin(), children.rend());
    std::stable_sort(others.begin(), others.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() > b->getLocalZOrder(); });
    for (Node* child : others) {
        auto* dialog = dynamic_cast<ModalDialog*>(child);
        if (dialog && std::find(asked.begin(), asked.end(), dialog) == asked.end()) asked.push_back(dialog);
    }
    // Each is asked only until one takes the key, which may close it.
    for (ModalDialog* dialog : asked) {
        if (dialog->answerBackKey() != BackKeyAnswer::kNotMine) return true;
    }
    return false;
}
