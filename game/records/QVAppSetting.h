#pragma once

#include "quoveras/coding/QVCoding.h"

// The player's settings: sound and music, one-tap mode, local notifications and the chosen language.
class QVAppSetting : public quoveras::QVCoding {
public:
    QVAppSetting() = default;

    // Also makes a saved language the current one; a first save keeps the language then in use.
    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual bool isLanguageEnEnabled() const { return _languageEnEnabled; }
    virtual bool isLanguageZhEnabled() const { return _languageZhEnabled; }
    virtual bool isLanguageRuEnabled() const { return _languageRuEnabled; }
    virtual bool isLanguageViEnabled() const { return _languageViEnabled; }
    virtual bool isLanguageThEnabled() const { return _languageThEnabled; }
    virtual bool isLanguagePtEnabled() const { return _languagePtEnabled; }
    virtual bool isLanguageIdEnabled() const { return _languageIdEnabled; }

    bool isBackgroundSoundOn() const { return _backgroundSoundOn; }
    void setBackgroundSoundOn(bool on) { _backgroundSoundOn = on; }
    bool isEffectSoundOn() const { return _effectSoundOn; }
    void setEffectSoundOn(bool on) { _effectSoundOn = on; }
    bool isOneClicked() const { return _oneClicked; }
    void setOneClicked(bool on) { _oneClicked = on; }
    bool isLocalNotificationOn() const { return _localNotificationOn; }
    void setCurrentLanguageType(int code) { _currentLanguageType = code; }
    // Whether the language with this code may be chosen; codes without a switch always may.
    bool isLanguageEnabled(int code) const;

private:
    bool _backgroundSoundOn = true;
    bool _effectSoundOn = true;
    bool _oneClicked = false;
    bool _localNotificationOn = true;
    int _currentLanguageType = 0;
    bool _languageEnEnabled = true;
    bool _languageZhEnabled = true;
    bool _languageRuEnabled = true;
    bool _languageViEnabled = true;
    bool _languageThEnabled = true;
    bool _languagePtEnabled = true;
    bool _languageIdEnabled = true;
};
