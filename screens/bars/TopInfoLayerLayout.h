#pragma once

#include "cocos2d.h"

// Layout values of the top bar, in design units for the running device.
namespace top_info_layout {

float barHeight();
// Rows and pieces, measured down from the bar's top.
float highScoreRowY();
float stageRowY();
float scoreY();
float offerButtonY();
cocos2d::Vec2 stageClearCornerInset(); // x from the right, y from the top
float stageClearStartBelowCentre();
float selectionPreviewBelowBar();
float countInBelowBar();
float bonusTextBelowCentre();
float remainTextBelowCentre();
float remainTextFontSize();
float digitScale();

// Every text of the play is drawn in this font.
constexpr const char* kFontName = "FZCuYuan-M03S";

} // namespace top_info_layout
