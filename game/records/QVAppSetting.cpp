/*
 * Saves and restores the player's settings under fixed keys and answers which languages may be
 * chosen. The language is the one field with effects beyond the record. Decoding a determined
 * language makes it current through the localization service. Encoding an undetermined one first
 * fills it with the language in use, so later saves keep that language.
 */
#include "game/records/QVAppSetting.h"

#include "quoveras/coding/QVCoder.h"
#include "services/localization/QVLanguage.h"

using namespace quoveras;

namespace {
constexpr const char* kBackgroundSoundKey = "isBackgroundSoundOn";
constexpr const char* kEffectSoundKey = "isEffectSoundOn";
constexpr const char* kOneClickedKey = "IsOneClicked";
constexpr const char* kLocalNotificationKey = "isLocalNotificationOn";
constexpr const char* kLanguageKey = "CurrentLanguageType";
} // namespace

void QVAppSetting::encode(QVCoder* coder) {
    coder->encodeBoolForKey(_backgroundSoundOn, kBackgroundSoundKey);
    coder->encodeBoolForKey(_effectSoundOn, kEffectSoundKey);
    coder->encodeBoolForKey(_oneClicked, kOneClickedKey);
    coder->encodeBoolForKey(_localNotificationOn, kLocalNotificationKey);
    // Encode changes the record: kLanguageUndetermined is replaced by the current language before
    // it is written.
    if (_currentLanguageType == kLanguageUndetermined) _currentLanguageType = getCurrentLanguageCode();
    coder->encodeIntForKey(_currentLanguageType, kLanguageKey);
}

void QVAppSetting::decode(QVCoder* coder) {
    // For a save without the key, sound, music and notifications default to on, and one-tap mode
    // to off.
    _backgroundSoundOn = coder->decodeBoolForKey(kBackgroundSoundKey, true);
    _effectSoundOn = coder->decodeBoolForKey(kEffectSoundKey, true);
    _oneClicked = coder->decodeBoolForKey(kOneClickedKey, false);
    _localNotificationOn = coder->decodeBoolForKey(kLocalNotificationKey, true);
    _currentLanguageType = coder->decodeIntForKey(kLanguageKey, kLanguageUndetermined);
    // Only a saved language is applied. An undetermined one leaves the current language as it is.
    if (_currentLanguageType != kLanguageUndetermined) setCurrentLanguageCode(_currentLanguageType);
}

bool QVAppSetting::isLanguageEnabled(int code) const {
    switch (code) {
    case kLanguageEn:
        return isLanguageEnEnabled();
    // Both Chinese codes share one switch.
    case kLanguageZh:
    case kLanguageZht:
        return isLanguageZhEnabled();
    case kLanguageRu:
        return isLanguageRuEnabled();
    case kLanguageVi:
        return isLanguageViEnabled();
    case kLanguageTh:
        return isLanguageThEnabled();
    case kLanguagePt:
        return isLanguagePtEnabled();
    case kLanguageId:
        return isLanguageIdEnabled();
    // Codes without a switch of their own, unknown ones included, are always allowed.
    default:
        return true;
    }
}
