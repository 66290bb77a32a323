#pragma once

#include "quoveras/coding/QVCoding.h"

// The tuning values the configuration server hands out: cool-downs (minutes) and daily limits of the
// rewarded videos of the store and the lucky spin, and three text parameters. Saved with the records.
class QVSocialOnlineConfig : public quoveras::QVCoding {
public:
    // The largest values the game takes: a cool-down of a day, a hundred videos a day.
    static constexpr int kMaxCoolTimeMinutes = 24 * 60;
    static constexpr int kMaxDailyPlays = 100;

    QVSocialOnlineConfig();
    ~QVSocialOnlineConfig() override;

    // A configuration from the answer's "data", or null when it holds no "configs" dictionary. A key
    // the answer lacks, or gives a value that is unusable, keeps its construction value here and is
    // not taken over by updateFrom: cool-downs count as given only from 0 to 1440 minutes and daily
    // limits from 0 to 100, integers written in digits; texts only as JSON strings of UTF-8, at most
    // 256 bytes.
    static QVSocialOnlineConfig* createFromJson(cocos2d::__Dictionary* data);
    // Takes over the other's values (the strings shared), except those it was not given.
    void updateFrom(QVSocialOnlineConfig* other);

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual int getRouletteVideoAdCoolTime() const { return _rouletteVideoAdCoolTime; }
    virtual int getRouletteVideoAdPlayMaxNumber() const { return _rouletteVideoAdPlayMaxNumber; }
    virtual int getShopVideoAdCoolTime() const { return _shopVideoAdCoolTime; }
    virtual int getShopVideoAdPlayMaxNumber() const { return _shopVideoAdPlayMaxNumber; }
    virtual cocos2d::__String* getMysteryBoxParam() const { return _mysteryBoxParam; }
    virtual cocos2d::__String* getLanguageEnableParam() const { return _languageEnableParam; }
    virtual cocos2d::__String* getLanguageEnableVersion() const { return _languageEnableVersion; }

private:
    enum Field : unsigned {
        kRouletteVideoAdCoolTime = 1u << 0,
        kRouletteVideoAdPlayMaxNumber = 1u << 1,
        kShopVideoAdCoolTime = 1u << 2,
        kShopVideoAdPlayMaxNumber = 1u << 3,
        kMysteryBoxParam = 1u << 4,
        kLanguageEnableParam = 1u << 5,
        kLanguageEnableVersion = 1u << 6,
        kAllFields = (1u << 7) - 1,
    };

    void readConfigs(cocos2d::__Dictionary* configs);
    bool isGiven(Field field) const { return (_givenFields & field) != 0; }

    int _rouletteVideoAdCoolTime;
    int _rouletteVideoAdPlayMaxNumber;
    int _shopVideoAdCoolTime;
    int _shopVideoAdPlayMaxNumber;
    cocos2d::__String* _mysteryBoxParam = nullptr;
    cocos2d::__String* _languageEnableParam = nullptr;
    cocos2d::__String* _languageEnableVersion = nullptr;
    // The values that came from their source; only an answer from the server lacks any.
    unsigned _givenFields = kAllFields;
};
