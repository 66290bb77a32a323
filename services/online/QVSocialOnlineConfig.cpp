#include "services/online/QVSocialOnlineConfig.h"

#include "quoveras/coding/QVCoder.h"

namespace {
const char* const kRouletteVideoAdCoolTimeKey = "RouletteVideoAdCoolTime";
const char* const kRouletteVideoAdPlayMaxNumberKey = "RouletteVideoAdPlayMaxNumber";
const char* const kShopVideoAdCoolTimeKey = "ShopVideoAdCoolTime";
const char* const kShopVideoAdPlayMaxNumberKey = "ShopVideoAdPlayMaxNumber";
} // namespace

void QVSocialOnlineConfig::encode(quoveras::QVCoder* coder) {
    if (!coder) return;
    coder->encodeIntForKey(_rouletteVideoAdCoolTime, kRouletteVideoAdCoolTimeKey);
    coder->encodeIntForKey(_rouletteVideoAdPlayMaxNumber, kRouletteVideoAdPlayMaxNumberKey);
    coder->encodeIntForKey(_shopVideoAdCoolTime, kShopVideoAdCoolTimeKey);
    coder->encodeIntForKey(_shopVideoAdPlayMaxNumber, kShopVideoAdPlayMaxNumberKey);
}

void QVSocialOnlineConfig::decode(quoveras::QVCoder* coder) {
    if (!coder) return;
    _rouletteVideoAdCoolTime = coder->decodeIntForKey(kRouletteVideoAdCoolTimeKey, kDefaultVideoAdCoolTime);
    _rouletteVideoAdPlayMaxNumber =
        coder->decodeIntForKey(kRouletteVideoAdPlayMaxNumberKey, kDefaultVideoAdPlayMaxNumber);
    _shopVideoAdCoolTime = coder->decodeIntForKey(kShopVideoAdCoolTimeKey, kDefaultVideoAdCoolTime);
    _shopVideoAdPlayMaxNumber =
        coder->decodeIntForKey(kShopVideoAdPlayMaxNumberKey, kDefaultVideoAdPlayMaxNumber);
}
