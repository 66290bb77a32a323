/*
 * Builds the file name of a language-specific sprite frame from a base name and the current
 * language code, checking the sprite-frame cache before settling on a name. create runs fit once,
 * so the name reflects the language at creation time, and a later language change needs a new
 * object.
 */
#include "services/localization/QVLanguageFitString.h"

#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace quoveras {

namespace {

// A code not listed here, English among them, gets the suffix "En".
const char* suffixForCode(int code) {
    switch (code) {
    case kLanguageZh:
        return "Zh_si";
    case kLanguageZht:
        return "Zh_tr";
    case kLanguageRu:
        return "Ru";
    case kLanguageVi:
        return "Vi";
    case kLanguageTh:
        return "Th";
    case kLanguagePt:
        return "Pt";
    case kLanguageDe:
        return "De";
    case kLanguageId:
        return "Id";
    default:
        return "En";
    }
}

} // namespace

QVLanguageFitString* QVLanguageFitString::create(const char* baseName) {
    if (!baseName) return nullptr;
    auto* name = new QVLanguageFitString();
    name->fit(baseName);
    name->autorelease();
    return name;
}

QVLanguageFitString::~QVLanguageFitString() {
    CC_SAFE_RELEASE(_fallbackName);
    CC_SAFE_RELEASE(_chosenName);
}

void QVLanguageFitString::fit(const char* baseName) {
    int code = getCurrentLanguageCode();
    auto* chosen = __String::createWithFormat("%s_%s.png", baseName, suffixForCode(code));
    if (SpriteFrameCache::getInstance()->getSpriteFrameByName(chosen->getCString())) {
        _chosenName = chosen;
        _chosenName->retain();
        return;
    }
    // For both Chinese codes the fallback is "_Zh", not the "Zh_si" or "Zh_tr" suffix tried first.
    // With base "title" and traditional Chinese, "title_Zh_tr.png" is tried, then "title_Zh.png"
    // is taken without a cache check.
    bool chinese = code == kLanguageZh || code == kLanguageZht;
    _fallbackName = __String::createWithFormat("%s_%s.png", baseName, chinese ? "Zh" : "En");
    _fallbackName->retain();
}

const char* QVLanguageFitString::getFileName() const {
    if (_chosenName) return _chosenName->getCString();
    return _fallbackName ? _fallbackName->getCString() : nullptr;
}

} // namespace quoveras
