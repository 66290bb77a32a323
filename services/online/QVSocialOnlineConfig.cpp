/*
 * Holds the tuning values the configuration server sends and merges them into a saved copy.
 * createFromJson builds a default-valued object, and readConfigs overwrites each value that passes
 * its check, recording it in the _givenFields bitmask. updateFrom then copies into a longer-lived
 * config only the marked fields, so a missing or rejected key never overwrites a good saved value.
 * encode and decode persist all seven values, and a decoded config counts every field as given.
 */
#include "services/online/QVSocialOnlineConfig.h"

#include <utf8.h>

#include <optional>
#include <string>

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

// The new value is retained before the old one is released, so replacing a string with itself does
// not free it in between. A null value leaves the field null.
void replaceString(__String*& field, __String* value) {
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(field);
    field = value;
}

// Both ranges are inclusive at each end: a cool-down of 1440 passes, while 1441 and -1 are
// rejected.
constexpr quoveras::QVRange<int> kCoolTimes{0, QVSocialOnlineConfig::kMaxCoolTimeMinutes};
constexpr quoveras::QVRange<int> kDailyPlays{0, QVSocialOnlineConfig::kMaxDailyPlays};
// The real parameters are a few characters long; every save carries them.
constexpr size_t kMaxTextBytes = 256;

// An integer within the range, as written in a JSON number or in a text (the one test of every
// integer read from outside, QVNumber::getIntegerAsWritten); anything else (a boolean, a fraction,
// an exponent, other text, a number out of range) is no value.
std::optional<int> wholeNumberWithin(Ref* value, quoveras::QVRange<int> range) {
    const quoveras::QVNumber* number = dynamic_cast<quoveras::QVNumber*>(value);
    // A JSON string such as "15" is turned into a number first, so the server may send integers
    // either quoted or bare. Any other type leaves number null and gives no value.
    if (auto* text = dynamic_cast<__String*>(value)) number = quoveras::QVNumber::create(text);
    const std::optional<double> integer = number ? number->getIntegerAsWritten() : std::nullopt;
    if (!integer || *integer < range.lowest || *integer > range.highest) return std::nullopt;
    // The cast cannot overflow, because the value already lies inside the int range passed in.
    return static_cast<int>(*integer);
}

// A text given as a JSON string, or null when the answer gives none (a number is no text), or
// gives bytes that are not UTF-8 or too long to go into every save.
__String* textFor(__Dictionary* configs, const char* key) {
    auto* text = dynamic_cast<__String*>(configs->objectForKey(key));
    if (!text) return nullptr;
    const std::string& bytes = text->_string;
    // The limit counts bytes, not characters: exactly 256 bytes passes, 257 fails, and each byte
    // of a multi-byte UTF-8 character counts.
    if (bytes.size() > kMaxTextBytes || !utf8::is_valid(bytes.begin(), bytes.end())) return nullptr;
    return text;
}

} // namespace

// The defaults are 10 minutes and 8 plays for both videos. _givenFields keeps its initial
// all-fields value until readConfigs resets it.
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
    // The mask is cleared first so that only keys accepted below count as given. Every field whose
    // key is missing or rejected keeps the constructor's value.
    _givenFields = 0;
    // Both helpers leave the target and the mask untouched on a rejected value, so one bad key
    // does not affect the others.
    auto readInt = [&](const char* key, Field field, quoveras::QVRange<int> range, int& into) {
        std::optional<int> value = wholeNumberWithin(configs->objectForKey(key), range);
        if (!value) return;
        into = *value;
        _givenFields |= field;
    };
    auto readString = [&](const char* key, Field field, __String*& into) {
        __String* value = textFor(configs, key);
        if (!value) return;
        replaceString(into, value);
        _givenFields |= field;
    };
    readInt(kRouletteVideoAdCoolTimeKey, kRouletteVideoAdCoolTime, kCoolTimes, _rouletteVideoAdCoolTime);
    readInt(kRouletteVideoAdPlayMaxNumberKey, kRouletteVideoAdPlayMaxNumber, kDailyPlays,
            _rouletteVideoAdPlayMaxNumber);
    readInt(kShopVideoAdCoolTimeKey, kShopVideoAdCoolTime, kCoolTimes, _shopVideoAdCoolTime);
    readInt(kShopVideoAdPlayMaxNumberKey, kShopVideoAdPlayMaxNumber, kDailyPlays, _shopVideoAdPlayMaxNumber);
    readString(kMysteryBoxParamKey, kMysteryBoxParam, _mysteryBoxParam);
    readString(kLanguageEnableParamKey, kLanguageEnableParam, _languageEnableParam);
    readString(kLanguageEnableVersionKey, kLanguageEnableVersion, _languageEnableVersion);
}

void QVSocialOnlineConfig::updateFrom(QVSocialOnlineConfig* other) {
    // Copying from itself is skipped. The strings are retained by replaceString, so they are
    // shared with other, not copied.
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

// Every field is written whether it was given or not, so a save always holds a complete set.
void QVSocialOnlineConfig::encode(QVCoder* coder) {
    coder->encodeIntForKey(_rouletteVideoAdCoolTime, kRouletteVideoAdCoolTimeKey);
    coder->encodeIntForKey(_rouletteVideoAdPlayMaxNumber, kRouletteVideoAdPlayMaxNumberKey);
    coder->encodeIntForKey(_shopVideoAdCoolTime, kShopVideoAdCoolTimeKey);
    coder->encodeIntForKey(_shopVideoAdPlayMaxNumber, kShopVideoAdPlayMaxNumberKey);
    coder->encodeStringForKey(_mysteryBoxParam, kMysteryBoxParamKey);
    coder->encodeStringForKey(_languageEnableParam, kLanguageEnableParamKey);
    coder->encodeStringForKey(_languageEnableVersion, kLanguageEnableVersionKey);
}

// The saved values are held to the ranges an answer may give.
void QVSocialOnlineConfig::decode(QVCoder* coder) {
    _rouletteVideoAdCoolTime =
        coder->decodeIntForKey(kRouletteVideoAdCoolTimeKey, kDefaultCoolTime, kCoolTimes);
    _rouletteVideoAdPlayMaxNumber =
        coder->decodeIntForKey(kRouletteVideoAdPlayMaxNumberKey, kDefaultPlayMaxNumber, kDailyPlays);
    _shopVideoAdCoolTime = coder->decodeIntForKey(kShopVideoAdCoolTimeKey, kDefaultCoolTime, kCoolTimes);
    _shopVideoAdPlayMaxNumber =
        coder->decodeIntForKey(kShopVideoAdPlayMaxNumberKey, kDefaultPlayMaxNumber, kDailyPlays);
    replaceString(_mysteryBoxParam,
                  coder->decodeStringForKey(kMysteryBoxParamKey, __String::create(kDefaultMysteryBoxParam)));
    replaceString(_languageEnableParam, coder->decodeStringForKey(kLanguageEnableParamKey,
                                                                  __String::create(kDefaultLanguageParam)));
    replaceString(_languageEnableVersion, coder->decodeStringForKey(kLanguageEnableVersionKey,
                                                                    __String::create(kDefaultLanguageParam)));
    // A decoded config is a complete saved set, so all seven fields count as given if it is ever
    // passed to updateFrom.
    _givenFields = kAllFields;
}
