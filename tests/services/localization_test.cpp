/*
 * Checks the localized-text service: how the first language is picked from the device locale, how
 * texts fall back between languages, and when the per-language table cache is filled again. Tables
 * are plist files written into a temporary directory and read by key and path. SetUp sets English
 * and purges the cache. TearDown also clears the locale override and the bridge platform, since
 * all of these are global and would carry into the next test.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "services/bridge/NativeBridgeIOS.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLocalizedString.h"

USING_NS_CC;
using namespace quoveras;

namespace {

// Overrides only the traditional-Chinese query, which the zh_TW case turns on.
class TraditionalChinesePlatform : public NativeBridgeIOS::Platform {
public:
    bool isTraditionalChinese() override { return traditional; }
    bool traditional = false;
};

std::string plistOf(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

// Builds one key whose value maps language codes to texts. For example, entry("K", {{"En", "a"}})
// gives <key>K</key><dict><key>En</key><string>a</string></dict>.
std::string entry(const std::string& key, std::initializer_list<std::pair<const char*, const char*>> texts) {
    std::string body = "<key>" + key + "</key><dict>";
    for (auto [language, text] : texts)
        body += std::string("<key>") + language + "</key><string>" + text + "</string>";
    return body + "</dict>\n";
}

class Localization : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        table = path("Text.plist");
        setCurrentLanguageCode(kLanguageEn);
        QVLocalizedString::purgeCache();
    }
    void TearDown() override {
        Application::setLocaleOverride("");
        NativeBridgeIOS::setPlatform(nullptr);
        QVLocalizedString::purgeCache();
        TempDirTest::TearDown();
    }

    std::string text(const char* key) {
        // Reads the text for key from this test's table and returns its characters.
        return QVLocalizedString::getInstance()->getString(key, table.c_str())->_string;
    }

    std::string table;
};

} // namespace

TEST_F(Localization, TheFirstLanguageFollowsTheDeviceLocale) {
    TraditionalChinesePlatform platform;
    NativeBridgeIOS::setPlatform(&platform);
    // en_GB.UTF-8 and de_AT show that a region or encoding suffix does not stop a match. Thai,
    // Indonesian, French and the C locale all start in English, even though Th and Id are language
    // codes of their own.
    struct Case {
        const char* locale;
        bool traditional;
        int code;
    } cases[] = {
        {"en_GB.UTF-8", false, kLanguageEn}, {"de_AT", false, kLanguageDe}, {"ru_RU", false, kLanguageRu},
        {"pt_BR", false, kLanguagePt},       {"vi_VN", false, kLanguageVi}, {"zh_CN", false, kLanguageZh},
        {"zh_TW", true, kLanguageZht},       {"th_TH", false, kLanguageEn}, {"id_ID", false, kLanguageEn},
        {"fr_FR", false, kLanguageEn},       {"C", false, kLanguageEn},
    };
    for (const Case& c : cases) {
        Application::setLocaleOverride(c.locale);
        platform.traditional = c.traditional;
        // Undetermined makes the next read pick a language from the locale. Switching the locale
        // to de_DE right after shows that the choice is then kept.
        setCurrentLanguageCode(kLanguageUndetermined);
        EXPECT_EQ(getCurrentLanguageCode(), c.code) << c.locale;
        Application::setLocaleOverride("de_DE");
        EXPECT_EQ(getCurrentLanguageCode(), c.code) << "determined once: " << c.locale;
    }
}

TEST_F(Localization, TextsFallBackFromZhtToZhToEnglish) {
    // The table covers each fallback path. All has every language except Th and Id, ZhEn has only
    // Chinese and English, EnOnly and RuOnly have one language each, and Plain is a bare string.
    writeFile("Text.plist",
              plistOf(entry("All", {{"En", "en"},
                                    {"Zh", "zh"},
                                    {"Zht", "zht"},
                                    {"Ru", "ru"},
                                    {"Vi", "vi"},
                                    {"Pt", "pt"},
                                    {"De", "de"}}) +
                      entry("ZhEn", {{"En", "en"}, {"Zh", "zh"}}) + entry("EnOnly", {{"En", "en"}}) +
                      entry("RuOnly", {{"Ru", "ru"}}) + "<key>Plain</key><string>plain</string>\n"));
    // Reading the rows: Zht takes its own text, then Zh's, then En's. Every other language takes
    // its own, then En's. RuOnly shows that English is the last step, so every other language gets
    // an empty text rather than the Russian one.
    struct Case {
        int code;
        const char* all;
        const char* zhEn;
        const char* enOnly;
        const char* ruOnly;
    } cases[] = {
        {kLanguageEn, "en", "en", "en", ""},   {kLanguageZh, "zh", "zh", "en", ""},
        {kLanguageZht, "zht", "zh", "en", ""}, {kLanguageRu, "ru", "en", "en", "ru"},
        {kLanguageVi, "vi", "en", "en", ""},   {kLanguageTh, "en", "en", "en", ""},
        {kLanguagePt, "pt", "en", "en", ""},   {kLanguageDe, "de", "en", "en", ""},
        {kLanguageId, "en", "en", "en", ""},
    };
    for (const Case& c : cases) {
        setCurrentLanguageCode(c.code);
        EXPECT_EQ(text("All"), c.all) << c.code;
        EXPECT_EQ(text("ZhEn"), c.zhEn) << c.code;
        EXPECT_EQ(text("EnOnly"), c.enOnly) << c.code;
        EXPECT_EQ(text("RuOnly"), c.ruOnly) << c.code;
        EXPECT_EQ(text("Plain"), "") << "not a dictionary of texts";
        EXPECT_EQ(text("Missing"), "");
        EXPECT_EQ(text(nullptr), "");
    }
}

TEST_F(Localization, TablesAreReadAgainOnlyWhenTheLanguageChanges) {
    writeFile("Text.plist", plistOf(entry("Key", {{"En", "old"}, {"De", "alt"}})));
    EXPECT_EQ(text("Key"), "old");
    // The first read cached the English table, so the rewritten file does not reach the next
    // English read. Only a change of language fills the cache again, and the German text then
    // comes from the new file.
    writeFile("Text.plist", plistOf(entry("Key", {{"En", "new"}, {"De", "neu"}})));
    setCurrentLanguageCode(kLanguageEn);
    EXPECT_EQ(text("Key"), "old") << "the same language keeps the cache";
    setCurrentLanguageCode(kLanguageDe);
    EXPECT_EQ(text("Key"), "neu");
}

TEST_F(Localization, AMissingTableGivesEmptyTextsAndIsNotCached) {
    // The failed load leaves nothing cached, so the next read finds the table written afterwards.
    EXPECT_EQ(text("Key"), "");
    EXPECT_EQ(QVLocalizedString::getInstance()->loadTable(nullptr), nullptr);
    writeFile("Text.plist", plistOf(entry("Key", {{"En", "late"}})));
    EXPECT_EQ(text("Key"), "late");
}

TEST_F(Localization, TheGameTablesComeFromTheResources) {
    // Points the resource root at the build's Resources, so getString without a table reads the
    // game's default table.
    FileUtils::getInstance()->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
    EXPECT_EQ(QVLocalizedString::getInstance()->getString("AppName")->_string, "Kelvor");
    EXPECT_NE(QVLocalizedString::getInstance()->loadTable("Text/GameText.plist"), nullptr);
}
