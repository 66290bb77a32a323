#pragma once

class QVSocialOnlineConfig;

// The game's only way to the platform. These calls answer from the online configuration.
namespace NativeBridge {

// The configuration the answers below come from; its owner sets it once the saved data is loaded
// (not retained). Without one they answer the configuration's defaults.
void setOnlineConfig(QVSocialOnlineConfig* config);

// Minutes between two store videos.
int getShopVideoAdCoolTime();
// Store videos allowed per day.
int getShopVideoAdPlayMaxNumber();
// Minutes between two lucky-spin videos.
int getRouletteVideoAdCoolTime();

} // namespace NativeBridge
