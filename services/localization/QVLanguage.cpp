/*
 * Holds the process-wide language code in one variable, filled lazily from the device language on
 * first read. Setting a different code purges the localized string cache. languageSheetSuffix maps
 * codes to sheet suffixes, where English, German and unknown codes share "En".
 */
#include "services/localization/QVLanguage.h"

#include "cocos2d.h"
#include "services/bridge/NativeBridge.h"
#include "services/localization/QVLocalizedString.h"

USING_NS_CC;

namespace quoveras {

namespace {

int currentCode = kLanguageUndetermined;

LanguageType deviceLanguage() {
    // Without an Application instance, the locale string is converted instead.
    if (Application* application = Application::getInstance()) return application->getCurrentLanguage();
    return Application::languageTypeFromLocale(Application::getLocale());
}

int codeForDeviceLanguage() {
    switch (deviceLanguage()) {
    case LanguageType::CHINESE:
        // The platform decides the script; with the silent platform this answers false, so
        // kLanguageZh.
        return NativeBridge::isTraditionalChinese() ? kLanguageZht : kLanguageZh;
    case LanguageType::GERMAN:
        return kLanguageDe;
    case LanguageType::RUSSIAN:
        return kLanguageRu;
    case LanguageType::PORTUGUESE:
        return kLanguagePt;
    case LanguageType::VIETNAMESE:
        return kLanguageVi;
    default:
        // Thai and Indonesian devices start in English too; the player may pick them later.
        return kLanguageEn;
    }
}

} // namespace

int getCurrentLanguageCode() {
    // Setting kLanguageUndetermined (0) makes the next read detect the device language again.
    if (currentCode == kLanguageUndetermined) currentCode = codeForDeviceLanguage();
    return currentCode;
}

const char* languageSheetSuffix(int code) {
    switch (code) {
    case kLanguageZh:
    case kLanguageZht:
        return "Zh";
    case kLanguageRu:
        return "Ru";
    case kLanguageVi:
        return "Vi";
    case kLanguageTh:
        return "Th";
    case kLanguagePt:
        return "Pt";
    case kLanguageId:
        return "Id";
    default:
        return "En";
    }
}

void setCurrentLanguageCode(int code) {
    // Setting the same code returns early, so the cache is kept.
    if (code == currentCode) return;
    currentCode = code;
    QVLocalizedString::purgeCache();
}

} // namespace quoveras
