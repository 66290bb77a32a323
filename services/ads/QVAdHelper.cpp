/*
 * Keeps the advertising policy as a QVCoding object. Three values go out to and come back from a
 * QVCoder under fixed keys. The constructor only makes the retained list that the destructor
 * releases.
 */
#include "services/ads/QVAdHelper.h"

#include "quoveras/coding/QVCoder.h"

USING_NS_CC;

namespace {

const char* const kConfigFile = "EncryptConfig/GameAd.plist";
const char* const kEnableStartLevelKey = "GameAdsEnableStartLevel";
const char* const kAutoCoolTimeOfWeeklyKey = "GameAdsAutoCoolTimeOfWeekly";
const char* const kAutoDisplayKey = "GameAdsAutoDisplay";

// The fallback the decoder is given for the start level; it matches the field's own initial value
// of 3.
const int kDefaultEnableStartLevel = 3;

} // namespace

QVAdHelper::QVAdHelper() : _list(__Array::create()) {
    // __Array::create hands back an autoreleased array, so it is retained here to outlive the
    // frame; CC_SAFE_RELEASE in the destructor balances it.
    _list->retain();
    // An optional bundle configuration is read, as the game always has, but its content is unused.
    if (FileUtils::getInstance()->isFileExist(kConfigFile)) {
        __Dictionary::createWithContentsOfFile(kConfigFile);
    }
}

QVAdHelper::~QVAdHelper() {
    CC_SAFE_RELEASE(_list);
}

void QVAdHelper::encode(quoveras::QVCoder* coder) {
    coder->encodeDoubleForKey(_gameAdsAutoCoolTimeOfWeekly, kAutoCoolTimeOfWeeklyKey);
    coder->encodeBoolForKey(_gameAdsAutoDisplay, kAutoDisplayKey);
    coder->encodeIntForKey(_gameAdsEnableStartLevel, kEnableStartLevelKey);
}

void QVAdHelper::decode(quoveras::QVCoder* coder) {
    // encode and decode share the same three keys; the fallbacks passed here are 0.0, false and
    // kDefaultEnableStartLevel.
    _gameAdsAutoCoolTimeOfWeekly = coder->decodeDoubleForKey(kAutoCoolTimeOfWeeklyKey, 0.0);
    _gameAdsAutoDisplay = coder->decodeBoolForKey(kAutoDisplayKey, false);
    _gameAdsEnableStartLevel = coder->decodeIntForKey(kEnableStartLevelKey, kDefaultEnableStartLevel);
}
