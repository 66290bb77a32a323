#pragma once

#include "cocos2d.h"

// The looks of the gift-box dialog's two buttons, drawn from the dialog's sheet: a plate with the
// gold it pays (and, on the video button, the video icon), greyed once the box is taken, and the
// "loading" stand-in while no video is ready.
namespace gift_button_images {

cocos2d::Node* videoButton(int reward, bool grey);
cocos2d::Node* claimButton(int amount, bool grey);
// As large as the greyed video button, with a turning circle and the word "loading".
cocos2d::Node* videoLoading();

} // namespace gift_button_images
