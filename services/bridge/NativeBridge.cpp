#include "services/bridge/NativeBridge.h"

#include "services/online/QVSocialOnlineConfig.h"

namespace NativeBridge {

namespace {
QVSocialOnlineConfig* onlineConfig = nullptr;
} // namespace

void setOnlineConfig(QVSocialOnlineConfig* config) {
    onlineConfig = config;
}

int getShopVideoAdCoolTime() {
    return onlineConfig ? onlineConfig->getShopVideoAdCoolTime()
                        : QVSocialOnlineConfig::kDefaultVideoAdCoolTime;
}

int getShopVideoAdPlayMaxNumber() {
    return onlineConfig ? onlineConfig->getShopVideoAdPlayMaxNumber()
                        : QVSocialOnlineConfig::kDefaultVideoAdPlayMaxNumber;
}

int getRouletteVideoAdCoolTime() {
    return onlineConfig ? onlineConfig->getRouletteVideoAdCoolTime()
                        : QVSocialOnlineConfig::kDefaultVideoAdCoolTime;
}

} // namespace NativeBridge
