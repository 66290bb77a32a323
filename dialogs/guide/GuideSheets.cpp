/*
 * Maps a language code to the plist and texture of its text sheet, and loads or drops the guide's
 * picture sheet together with the current language's text sheet in the shared sprite-frame cache.
 * GuideToolsLayer calls load as it builds and unload as it closes. Between those calls, the frame
 * names the guide layers use resolve from the cache.
 */
#include "dialogs/guide/GuideSheets.h"

#include "cocos2d.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace GuideSheets {

namespace {

constexpr const char* kGuideSheet = "MainMenu/GuideLayer/GuideLayer.plist";
constexpr const char* kGuideTexture = "MainMenu/GuideLayer/GuideLayer.pvr.ccz";

struct TextSheet {
    const char* plist;
    const char* texture;
};

// Both Chinese codes share one sheet. Any code not listed, including an unknown one, falls to
// English, so neither lookup returns null.
TextSheet textSheet(int languageCode) {
    switch (languageCode) {
    case quoveras::kLanguageZh:
    case quoveras::kLanguageZht:
        return {"MainMenu/GuideLayer/GuideLayerText_Zh.plist",
                "MainMenu/GuideLayer/GuideLayerText_Zh.pvr.ccz"};
    case quoveras::kLanguageRu:
        return {"MainMenu/GuideLayer/GuideLayerText_Ru.plist",
                "MainMenu/GuideLayer/GuideLayerText_Ru.pvr.ccz"};
    case quoveras::kLanguageVi:
        return {"MainMenu/GuideLayer/GuideLayerText_Vi.plist",
                "MainMenu/GuideLayer/GuideLayerText_Vi.pvr.ccz"};
    case quoveras::kLanguageTh:
        return {"MainMenu/GuideLayer/GuideLayerText_Th.plist",
                "MainMenu/GuideLayer/GuideLayerText_Th.pvr.ccz"};
    case quoveras::kLanguagePt:
        return {"MainMenu/GuideLayer/GuideLayerText_Pt.plist",
                "MainMenu/GuideLayer/GuideLayerText_Pt.pvr.ccz"};
    case quoveras::kLanguageId:
        return {"MainMenu/GuideLayer/GuideLayerText_Id.plist",
                "MainMenu/GuideLayer/GuideLayerText_Id.pvr.ccz"};
    default:
        return {"MainMenu/GuideLayer/GuideLayerText_En.plist",
                "MainMenu/GuideLayer/GuideLayerText_En.pvr.ccz"};
    }
}

} // namespace

const char* textSheetFor(int languageCode) {
    return textSheet(languageCode).plist;
}

const char* textTextureFor(int languageCode) {
    return textSheet(languageCode).texture;
}

void load() {
    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(kGuideSheet);
    // The text sheet follows the language in use at the moment of loading.
    frames->addSpriteFramesWithFile(textSheetFor(quoveras::getCurrentLanguageCode()));
}

void unload() {
    // The language is read once, so the frames and the texture dropped below come from the same
    // pair. Frames are removed first, then the textures they were cut from.
    const int language = quoveras::getCurrentLanguageCode();
    auto* frames = SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile(kGuideSheet);
    frames->removeSpriteFramesFromFile(textSheetFor(language));
    auto* textures = Director::getInstance()->getTextureCache();
    textures->removeTextureForKey(kGuideTexture);
    textures->removeTextureForKey(textTextureFor(language));
}

} // namespace GuideSheets
