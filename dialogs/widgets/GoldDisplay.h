#pragma once

#include "cocos2d.h"

namespace quoveras {
class QVLabelSpriteFrame;
}

// The gold displays of the dialogs and screens, in the common sheet's plate, coin and digits.
namespace GoldDisplay {

// A number in the gold digits.
quoveras::QVLabelSpriteFrame* createDigits(int count);

// A counter bar: the plate frame with the icon on its left end and the count in gold digits,
// labelDx right of the middle; icon and digits sit raise above the middle. The digits are handed
// back through label.
cocos2d::Node* createCounterBar(const char* plateFrame, cocos2d::Sprite* icon, int count, float labelDx,
                                float raise, quoveras::QVLabelSpriteFrame** label);
// The counter bar of the player's gold: the gold plate and the coin.
cocos2d::Node* createGoldBar(int gold, float raise, quoveras::QVLabelSpriteFrame** label);

// The left end of a counter bar in its parent's space, where flying coins and prizes land;
// (0, 0) without a bar.
cocos2d::Vec2 counterBarTarget(const cocos2d::Node* bar);

// The widest digits centred at centreX may be: clear of what ends at leftEnd before them and off the
// rounded end of a plate that ends at plateRight.
float digitsRoom(float centreX, float leftEnd, float plateRight);
// The middle of that room when the digits may stand anywhere in it.
float digitsCentre(float leftEnd, float plateRight);
// Shows count in digits, scaled down (never up) to keep within room.
void showCount(quoveras::QVLabelSpriteFrame* digits, int count, float room);
// Shows count in the digits of a counter bar, within the room between its icon and its plate's end.
void showCounterBarCount(quoveras::QVLabelSpriteFrame* digits, int count);

// The look of a gold button, without digits: the plate, the coin on its left end and a plus sign
// plusInset inside the coin's right edge.
cocos2d::Node* createGoldButtonLook(float plusInset);
// The digits' place on a gold button.
cocos2d::Vec2 goldButtonDigitsPosition(const cocos2d::Node* button);
// The room of a gold button's digits, between its plus sign (plusInset as given to the look) and
// its plate's end.
float goldButtonDigitsRoom(const cocos2d::Node* button, float plusInset);

} // namespace GoldDisplay
