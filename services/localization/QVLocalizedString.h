#pragma once

#include "cocos2d.h"

namespace quoveras {

// Texts by key from the text tables of the bundle. Each table is read once per language: its entries
// are resolved for the language current at that moment and kept until the language changes.
class QVLocalizedString : public cocos2d::Ref {
public:
    static constexpr const char* kDefaultTable = "Text/QVLocalizedText.plist";

    static QVLocalizedString* getInstance();
    // Forgets every loaded table (when the singleton exists).
    static void purgeCache();

    // The key's text in the table (the default table when plist is null); the empty text when the
    // key, its language or the table is missing. Never null.
    cocos2d::__String* getString(const char* key, const char* plist = nullptr);
    // Reads and resolves a table into the cache; null when it cannot be read.
    cocos2d::__Dictionary* loadTable(const char* plist);

private:
    QVLocalizedString();
    ~QVLocalizedString() override;

    cocos2d::__Dictionary* _cache;
};

} // namespace quoveras
