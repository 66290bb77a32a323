/*
 * Looks up display texts by key in plist tables, where each key maps to a dictionary of texts by
 * language entry. The first lookup in a table reads the file and flattens it into key-to-text
 * pairs for the current language. The result is stored in a cache keyed by the table path. Later
 * lookups read only the cache until purgeCache empties it, so a change of language takes effect
 * only after purgeCache.
 */
#include "services/localization/QVLocalizedString.h"

#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace quoveras {

namespace {

QVLocalizedString* instance = nullptr;

const char* entryNameForCode(int code) {
    switch (code) {
    case kLanguageZh:
        return "Zh";
    case kLanguageZht:
        return "Zht";
    case kLanguageRu:
        return "Ru";
    case kLanguageVi:
        return "Vi";
    case kLanguagePt:
        return "Pt";
    case kLanguageDe:
        return "De";
    default:
        // The tables have no Thai or Indonesian texts.
        return "En";
    }
}

__String* textIn(__Dictionary* texts, const char* entryName) {
    return dynamic_cast<__String*>(texts->objectForKey(entryName));
}

} // namespace

QVLocalizedString* QVLocalizedString::getInstance() {
    if (!instance) instance = new QVLocalizedString();
    return instance;
}

void QVLocalizedString::purgeCache() {
    if (!instance) return;
    instance->_cache->release();
    // The cache is replaced by an empty dictionary rather than left null, so getString keeps
    // working and reloads each table on its next use.
    instance->_cache = new __Dictionary();
}

QVLocalizedString::QVLocalizedString() : _cache(new __Dictionary()) {}

QVLocalizedString::~QVLocalizedString() {
    _cache->release();
}

__String* QVLocalizedString::getString(const char* key, const char* plist) {
    if (!plist) plist = kDefaultTable;
    if (!key || !_cache) return __String::create("");
    auto* table = dynamic_cast<__Dictionary*>(_cache->objectForKey(plist));
    if (!table) table = loadTable(plist);
    if (!table) return __String::create("");
    if (auto* text = dynamic_cast<__String*>(table->objectForKey(key))) return text;
    return __String::create("");
}

__Dictionary* QVLocalizedString::loadTable(const char* plist) {
    if (!plist) return nullptr;
    __Dictionary* file = __Dictionary::createWithContentsOfFile(plist);
    if (!file) return nullptr;

    int code = getCurrentLanguageCode();
    const char* entryName = entryNameForCode(code);
    auto* table = __Dictionary::create();
    DictElement* element = nullptr;
    CCDICT_FOREACH(file, element) {
        auto* texts = dynamic_cast<__Dictionary*>(element->getObject());
        if (!texts) continue;
        __String* text = textIn(texts, entryName);
        // Each key is resolved in this order: the language's own entry, then "Zh" for traditional
        // Chinese only, then "En". A key with none of these is left out, and getString answers it
        // with the empty text.
        if (!text && code == kLanguageZht) text = textIn(texts, "Zh");
        if (!text) text = textIn(texts, "En");
        if (text) table->setObject(text, element->getStrKey());
    }
    _cache->setObject(table, plist);
    return table;
}

} // namespace quoveras
