#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "cocos2d.h"
#include "dialogs/base/ModalDialog.h"

// A dialog class that stands under one tag on every screen names it as kTag, and is opened and
// found under it alone; a dialog whose tag differs between screens (or a general one, such as the
// yes/no question) names none, and each screen gives its own.
template <class Dialog>
concept HasOwnTag = requires {
    Dialog::kTag;
};

// True when no tag stands twice in a back-key table.
template <std::size_t N> constexpr bool tagsAreDistinct(const std::array<int, N>& tags) {
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = i + 1; j < N; ++j) {
            if (tags[i] == tags[j]) return false;
        }
    }
    return true;
}

// A screen's back-key table: the tags the back key asks first, the first asked first. Built only
// at compile time, and a table that names a tag twice, which would hide the row it was meant for,
// does not compile, so no screen can forget the check.
template <std::size_t N> class BackKeyOrder {
public:
    template <class... Tags>
    requires(std::same_as<Tags, int>&&...) consteval BackKeyOrder(Tags... tags) : _tags{tags...} {
        if (!tagsAreDistinct(_tags)) throw "a tag stands twice in the back-key table";
    }

    constexpr const std::array<int, N>& tags() const { return _tags; }

private:
    std::array<int, N> _tags;
};
template <class... Tags> BackKeyOrder(Tags...) -> BackKeyOrder<sizeof...(Tags)>;

// The modal dialogs of one screen: opens each once by its tag, passes banner and gold changes to
// those open, and answers the back key by asking them.
class DialogHost {
public:
    // The back-key table only orders: an open dialog it lacks is asked after those it names, the
    // topmost first.
    template <std::size_t N>
    DialogHost(cocos2d::Node* screen, const BackKeyOrder<N>& backKeyOrder)
        : DialogHost(screen, std::vector<int>(backKeyOrder.tags().begin(), backKeyOrder.tags().end())) {}

    // Unless a dialog stands under the class's own tag, shows what make builds (null: nothing) at
    // zOrder under that tag. The dialog shown, or null.
    template <class Make> auto open(int zOrder, Make make) -> decltype(make()) {
        using Dialog = std::remove_pointer_t<decltype(make())>;
        static_assert(HasOwnTag<Dialog>, "this dialog's tag is the screen's: open(tag, zOrder, make)");
        return openUnder(Dialog::kTag, zOrder, make);
    }
    // The same under the screen's tag, for a dialog class that names none.
    template <class Make> auto open(int tag, int zOrder, Make make) -> decltype(make()) {
        using Dialog = std::remove_pointer_t<decltype(make())>;
        static_assert(!HasOwnTag<Dialog>, "this dialog names its own tag: open(zOrder, make)");
        return openUnder(tag, zOrder, make);
    }

    // The open dialog of a class that names its own tag, or null.
    template <HasOwnTag Dialog> Dialog* find() const { return findUnder<Dialog>(Dialog::kTag); }
    // The open dialog under the screen's tag, or null.
    template <class Dialog>
    requires(!HasOwnTag<Dialog>) Dialog* find(int tag) const { return findUnder<Dialog>(tag); }
    template <HasOwnTag Dialog> bool isOpen() const { return find<Dialog>() != nullptr; }
    // Takes the open dialog of the class away at once, without its exit; nothing when none is open.
    template <HasOwnTag Dialog> void remove() {
        if (Dialog* dialog = find<Dialog>()) dialog->removeFromParentAndCleanup(true);
    }

    void bannerMoved();
    void goldChanged();
    // True when an open dialog took the key, closed or kept.
    bool answerBackKey();

private:
    DialogHost(cocos2d::Node* screen, std::vector<int> backKeyOrder);
    template <class Make> auto openUnder(int tag, int zOrder, Make make) -> decltype(make()) {
        if (_screen->getChildByTag(tag)) return nullptr;
        auto* dialog = make();
        if (!dialog) return nullptr;
        dialog->setTag(tag);
        dialog->show(_screen, zOrder);
        return dialog;
    }
    template <class Dialog> Dialog* findUnder(int tag) const {
        return dynamic_cast<Dialog*>(_screen->getChildByTag(tag));
    }
    void tellOpenDialogs(void (ModalDialog::*change)());

    cocos2d::Node* _screen;
    std::vector<int> _backKeyOrder;
};
