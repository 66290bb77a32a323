#include "game/layout/ScreenGoldBars.h"

#include "game/layout/PhoneValue.h"
#include "services/bridge/NativeBridge.h"

USING_NS_CC;

namespace {

float displayedBannerHeight() {
    return NativeBridge::isBannerDisplayed() ? NativeBridge::getBannerHeight() : 0.0f;
}

} // namespace

Vec2 playGoldButtonInset() {
    return Vec2(phonePair(97, 97), phonePair(47, 56));
}

Vec2 screenGoldBarCentre(GoldScreen screen) {
    const Size window = Director::getInstance()->getWinSize();
    const float top = window.height - displayedBannerHeight();
    switch (screen) {
    case GoldScreen::Play: {
        // The top bar hangs from the top, below the banner and the inset.
        const Vec2 inset = playGoldButtonInset();
        return Vec2(window.width - inset.x, top - NativeBridge::getTopInset() - inset.y);
    }
    case GoldScreen::MainMenu:
        // Our plate is 200 pixels wide: 105 from the edge keeps its rounded end inside the window.
        return Vec2(window.width - phoneValue(105), top - phoneValue(46) - NativeBridge::getTopInset());
    case GoldScreen::MyRecords:
        return Vec2(window.width - phoneValue(120), top - phonePair(94, 120));
    }
    return Vec2::ZERO;
}
