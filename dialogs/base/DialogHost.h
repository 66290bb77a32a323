#pragma once

#include <vector>

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"

// The modal dialogs of one screen: opens each once by its tag, passes banner and gold changes to
// those open, and answers the back key by asking them in the screen's order.
class DialogHost {
public:
    // backKeyOrder: the tags the back key asks, the first asked first.
    DialogHost(cocos2d::Node* screen, std::vector<int> backKeyOrder);

    // Unless a dialog under tag is open, shows what make builds (null: nothing) at zOrder under tag.
    // The dialog shown, or null.
    template <class Make> auto open(int tag, int zOrder, Make make) -> decltype(make()) {
        if (isOpen(tag)) return nullptr;
        auto* dialog = make();
        if (!dialog) return nullptr;
        dialog->setTag(tag);
        dialog->show(_screen, zOrder);
        return dialog;
    }
    bool isOpen(int tag) const;
    // The open dialog under tag, or null.
    template <class Dialog> Dialog* find(int tag) const {
        return dynamic_cast<Dialog*>(_screen->getChildByTag(tag));
    }

    void bannerMoved();
    void goldChanged();
    // True when an open dialog took the key, closed or kept.
    bool answerBackKey();

private:
    void tellOpenDialogs(void (ModalDialog::*change)());

    cocos2d::Node* _screen;
    std::vector<int> _backKeyOrder;
};
