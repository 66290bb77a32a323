#pragma once

#include "cocos2d.h"

namespace quoveras {

// The name of an image drawn in the current language: the base name, "_", the language suffix and
// ".png" when the sprite-frame cache holds that frame; else the Chinese ("_Zh") or English ("_En")
// form of the name, unchecked.
class QVLanguageFitString : public cocos2d::Ref {
public:
    // Null for a null name.
    static QVLanguageFitString* create(const char* baseName);
    ~QVLanguageFitString() override;

    // The chosen name, else the fallback name.
    const char* getFileName() const;

private:
    QVLanguageFitString() = default;
    void fit(const char* baseName);

    cocos2d::__String* _fallbackName = nullptr;
    cocos2d::__String* _chosenName = nullptr;
};

} // namespace quoveras
