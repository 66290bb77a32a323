#pragma once

// How the four props look wherever they are shown: their bar buttons, the prop mode's hint bar,
// the buy, unlock and tutorial dialogs.
struct PropLook {
    int propType;
    const char* iconFrame; // the bar button's icon
    const char* bigImage;  // the large picture of the hint bar and the dialogs
    const char* hintText;  // the prop mode's hint on the hint bar
    const char* buyTitle;  // language frames of the buy dialog (base names)
    const char* buyText;
    const char* unlockText; // language frame of the unlock dialog (base name)
    const char* guideText;  // the tutorial's tip
    float barInset;         // art pixels from the bottom bar's right edge to the button's centre
    float iconDrop;         // art pixels the icon sits below the middle of its button
};

inline constexpr int kPropCount = 4;

// Null for a type that is not a prop.
const PropLook* propLookOf(int propType);
// 0 to 3 by prop type; the type must be a prop's.
int propIndex(int propType);
