/*
 * Each function hands phonePair a pair of design values, or phoneValue a single one, so the top
 * bar's geometry for the running device is set in one place. None of them keeps state, and they
 * may be called in any order.
 */
#include "screens/bars/TopInfoLayerLayout.h"

#include "game/layout/PhoneValue.h"

USING_NS_CC;

namespace top_info_layout {

float barHeight() {
    return phonePair(200, 240);
}
float highScoreRowY() {
    return phonePair(30, 36);
}
float stageRowY() {
    return phonePair(85, 102);
}
float scoreY() {
    return phonePair(156, 187);
}
float offerButtonY() {
    return phonePair(218, 276);
}
// Both parts go through phonePair, even though the x pair is 95 and 95.
Vec2 stageClearCornerInset() {
    return Vec2(phonePair(95, 95), phonePair(155, 190));
}
float stageClearStartBelowCentre() {
    return phonePair(80, 96);
}
float selectionPreviewBelowBar() {
    return phonePair(30, 36);
}
float countInBelowBar() {
    return phonePair(36, 43);
}
float bonusTextBelowCentre() {
    return phonePair(40, 48);
}
float remainTextBelowCentre() {
    return phonePair(100, 120);
}
float remainTextFontSize() {
    return phonePair(40, 48);
}
float digitScale() {
    return phoneValue(1.9f);
}

} // namespace top_info_layout
