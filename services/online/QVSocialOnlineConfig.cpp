#include "services/online/QVSocialOnlineConfig.h"

#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;
using quoveras::QVCoder;

namespace {

constexpr int kDefaultCoolTime = 10;
constexpr int kDefaultPlayMaxNumber = 8;
constexpr const char* kDefaultMysteryBoxParam = "0_10";
constexpr const char* kDefaultLanguageParam = "0";

constexpr const char* kRouletteVideoAdCoolTimeKey = "RouletteVideoAdCoolTime";
constexpr const char* kRouletteVideoAdPlayMaxNumberKey = "RouletteVideoAdPlayMaxNumber";
constexpr const char* kShopVideoAdCoolTimeKey = "ShopVideoAdCoolTime";
constexpr const char* kShopVideoAdPlayMaxNumberKey = "ShopVideoAdPlayMaxNumber";
constexpr const char* kMysteryBoxParamKey = "QVMysteryBoxParam";
constexpr const char* kLanguageEnableParamKey = "LanguageEnableParam";
constexpr const char* kLanguageEnableVersionKey = "LanguageEnableVersion";

void replaceString(__String*& field, __String* value) {
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(field);
    field = value;
}

// Only values that read as a number or a text count; null or a container in the answer is no value.
bool holdsValue(__Dictionary* configs, const char* key) {
    Ref* value = configs->objectForKey(key);
    return dynamic_cast<__String*>(value) || dynamic_cast<quoveras::QVNumber*>(value);
}

} // namespace

QVSocialOnlineConfig::QVSocialOnlineConfig()
    : _rouletteVideoAdCoolTime(kDefaultCoolTime), _rouletteVideoAdPlayMaxNumber(kDefaultPlayMaxNumber),
      _shopVideoAdCoolTime(kDefaultCoolTime), _shopVideoAdPlayMaxNumber(kDefaultPlayMaxNumber) {
    replaceString(_mysteryBoxParam, __String::create(kDefaultMysteryBoxParam));
    replaceString(_languageEnableParam, __String::create(kDefaultLanguageParam));
    replaceString(_languageEnableVersion, __String::create(kDefaultLanguageParam));
}

QVSocialOnlineConfig::~QVSocialOnlineConfig() {
    CC_SAFE_RELEASE(_mysteryBoxParam);
    CC_SAFE_RELEASE(_languageEnableParam);
    CC_SAFE_RELEASE(_languageEnableVersion);
}

QVSocialOnlineConfig* QVSocialOnlineConfig::createFromJson(__Dictionary* data) {
    __Dictionary* configs = quoveras::getDictionaryForKeyPath(data, "configs");
    if (!configs) return nullptr;
    auto* config = new QVSocialOnlineConfig();
    config->readConfigs(configs);
    config->autorelease();
    return config;
}

void QVSocialOnlineConfig::readConfigs(__Dictionary* configs) {
    _givenFields = 0;
    auto readInt = [&](const char* key, Field field, int& into) {
        if (!holdsValue(configs, key)) return;
        into = quoveras::getIntForKeyPath(configs, key, 0);
        _givenFields |= field;
    };
    auto readString = [&](const char* key, Field field, __String*& into) {
        if (!holdsValue(configs, key)) return;
        replaceString(into, quoveras::getStringForKeyPath(configs, key));
        _givenFields |= field;
    };
    readInt(kRouletteVideoAdCoolTimeKey, kRouletteVideoAdCoolTime, _rouletteVideoAdCoolTime);
    readInt(kRouletteVideoAdPlayMaxNumberKey, kRouletteVideoAdPlayMaxNumber, _rouletteVideoAdPlayMaxNumber);
    readInt(kShopVideoAdCoolTimeKey, kShopVideoAdCoolTime, _shopVideoAdCoolTime);
    readInt(kShopVideoAdPlayMaxNumberKey, kShopVideoAdPlayMaxNumber, _shopVideoAdPlayMaxNumber);
    readString(kMysteryBoxParamKey, kMysteryBoxParam, _mysteryBoxParam);
    readString(kLanguageEnableParamKey, kLanguageEnableParam, _languageEnableParam);
    readString(kLanguageEnableVersionKey, kLanguageEnableVersion, _languageEnableVersion);
}

void QVSocialOnlineConfig::updateFrom(QVSocialOnlineConfig* other) {
    if (!other || other == this) return;
    if (other->isGiven(kRouletteVideoAdCoolTime))
        _rouletteVideoAdCoolTime = other->getRouletteVideoAdCoolTime();
    if (other->isGiven(kRouletteVideoAdPlayMaxNumber))
        _rouletteVideoAdPlayMaxNumber = other->getRouletteVideoAdPlayMaxNumber();
    if (other->isGiven(kShopVideoAdCoolTime)) _shopVideoAdCoolTime = other->getShopVideoAdCoolTime();
    if (other->isGiven(kShopVideoAdPlayMaxNumber))
        _shopVideoAdPlayMaxNumber = other->getShopVideoAdPlayMaxNumber();
    if (other->isGiven(kMysteryBoxParam)) replaceString(_mysteryBoxParam, other->getMysteryBoxParam());
    if (other->isGiven(kLanguageEnableParam))
        replaceString(_languageEnableParam, other->getLanguageEnableParam());
    if (other->isGiven(kLanguageEnableVersion))
        replaceString(_languageEnableVersion, other->getLanguageEnableVersion());
}

void QVSocialOnlineConfig::encode(QVCoder* coder) {
    coder->encodeIntForKey(_rouletteVideoAdCoolTime, kRouletteVideoAdCoolTimeKey);
    coder->encodeIntForKey(_rouletteVideoAdPlayMaxNumber, kRouletteVideoAdPlayMaxNumberKey);
    coder->encodeIntForKey(_shopVideoAdCoolTime, kShopVideoAdCoolTimeKey);
    coder->encodeIntForKey(_shopVideoAdPlayMaxNumber, kShopVideoAdPlayMaxNumberKey);
    coder->encodeStringForKey(_mysteryBoxParam, kMysteryBoxParamKey);
    coder->encodeStringForKey(_languageEnableParam, kLanguageEnableParamKey);
    coder->encodeStringForKey(_languageEnableVersion, kLanguageEnableVersionKey);
}

void QVSocialOnlineConfig::decode(QVCoder* coder) {
    _rouletteVideoAdCoolTime = coder->decodeIntForKey(kRouletteVideoAdCoolTimeKey, kDefaultCoolTime);
    _rouletteVideoAdPlayMaxNumber =
        coder->decodeIntForKey(kRouletteVideoAdPlayMaxNumberKey, kDefaultPlayMaxNumber);
    _shopVideoAdCoolTime = coder->decodeIntForKey(kShopVideoAdCoolTimeKey, kDefaultCoolTime);
    _shopVideoAdPlayMaxNumber = coder->decodeIntForKey(kShopVideoAdPlayMaxNumberKey, kDefaultPlayMaxNumber);
    replaceString(_mysteryBoxParam,
                  coder->decodeStringForKey(kMysteryBoxParamKey, __String::create(kDefaultMysteryBoxParam)));
    replaceString(_languageEnableParam, coder->decodeStringForKey(kLanguageEnableParamKey,
                                                                  __String::create(kDefaultLanguageParam)));
    replaceString(_languageEnableVersion, coder->decodeStringForKey(kLanguageEnableVersionKey,
                                                                    __String::create(kDefaultLanguageParam)));
    _givenFields = kAllFields;
}
