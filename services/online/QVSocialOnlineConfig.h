#pragma once

#include "quoveras/coding/QVCoding.h"

// The tuning values fetched from the configuration server once per run and saved with the
// player's data: cool-downs (minutes) and daily limits of the rewarded videos of the store and
// the lucky spin.
class QVSocialOnlineConfig : public quoveras::QVCoding {
public:
    QVSocialOnlineConfig() = default;

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual int getRouletteVideoAdCoolTime() const { return _rouletteVideoAdCoolTime; }
    virtual int getRouletteVideoAdPlayMaxNumber() const { return _rouletteVideoAdPlayMaxNumber; }
    virtual int getShopVideoAdCoolTime() const { return _shopVideoAdCoolTime; }
    virtual int getShopVideoAdPlayMaxNumber() const { return _shopVideoAdPlayMaxNumber; }

    static constexpr int kDefaultVideoAdCoolTime = 10;
    static constexpr int kDefaultVideoAdPlayMaxNumber = 8;

private:
    int _rouletteVideoAdCoolTime = kDefaultVideoAdCoolTime;
    int _rouletteVideoAdPlayMaxNumber = kDefaultVideoAdPlayMaxNumber;
    int _shopVideoAdCoolTime = kDefaultVideoAdCoolTime;
    int _shopVideoAdPlayMaxNumber = kDefaultVideoAdPlayMaxNumber;
};
