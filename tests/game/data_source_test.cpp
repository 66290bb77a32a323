#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RecordsSupport.h"
#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "services/ads/QVAdHelper.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge_fakes.h"
#include "services/localization/QVLanguage.h"
#include "services/online/QVSocialOnlineConfig.h"

USING_NS_CC;
using quoveras::QVCoder;
using quoveras::QVKeyedArchiver;

namespace {

std::string jsonOf(quoveras::QVCoding* record) {
    auto* coder = new QVCoder();
    record->encode(coder);
    std::string json = quoveras::QVJSON::create()->write(coder->getDictionary())->_string;
    coder->release();
    return json;
}

// A field of a record as the saved JSON text writes it, e.g. "\"didRate\":true".
::testing::AssertionResult holds(quoveras::QVCoding* record, const std::string& field) {
    std::string json = jsonOf(record);
    if (json.find(field) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << json << " lacks " << field;
}

class DataSourceTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        FileUtils::getInstance()->setWritablePath(root.string());
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
    }
    void TearDown() override {
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    static DataSource* reload() {
        DataSource::destroyInstance();
        return DataSource::getInstance();
    }

    // Writes a save file holding the given records (save-file JSON of the root dictionary).
    void writeSave(const std::string& rootJson) {
        auto* parsed = dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(rootJson.c_str()));
        ASSERT_NE(parsed, nullptr);
        ASSERT_TRUE(QVKeyedArchiver::archive(parsed, QVKeyedArchiver::getDefaultKey(),
                                             __String::create(path(DataSource::kFileName))));
    }

    RecordingPlatform platform;
};

} // namespace

TEST_F(DataSourceTest, WithoutAFileTheRecordsStartFresh) {
    DataSource* data = DataSource::getInstance();
    EXPECT_FALSE(std::filesystem::exists(path(DataSource::kFileName))) << "loading writes nothing";
    QVAppInfo* info = data->getAppInfo();
    EXPECT_TRUE(info->isFirstLaunch());
    EXPECT_TRUE(holds(info, R"("localAppVersion":"2.5.0")")) << "the bundle's version replaces the empty one";
    EXPECT_EQ(info->getShowRatePlayTimes(), 5);
    EXPECT_TRUE(holds(info, R"("NextRateUsNum":10)"));
    EXPECT_TRUE(data->getAppSetting()->isBackgroundSoundOn());
    EXPECT_TRUE(data->getAppSetting()->isEffectSoundOn());
    EXPECT_TRUE(data->getAppSetting()->isLocalNotificationOn());
    EXPECT_FALSE(data->getAppSetting()->isOneClicked());
    EXPECT_EQ(data->getOnlineConfig()->getShopVideoAdPlayMaxNumber(), 8);
    EXPECT_EQ(data->getAdHelper()->getGameAdsEnableStartLevel(), 3);
    EXPECT_EQ(data->getGameUser()->getCurLevel(), 1);
}

TEST_F(DataSourceTest, AllFiveRecordsSurviveASaveAndALoad) {
    DataSource* data = DataSource::getInstance();
    data->getAppInfo()->setRated(true);
    data->getAppInfo()->setFirstLaunch(false);
    data->getAppInfo()->addPlayGameNum(3);
    data->getAppSetting()->setEffectSoundOn(false);
    data->getAppSetting()->setOneClicked(true);
    data->getAppSetting()->setCurrentLanguageType(quoveras::kLanguageDe);
    data->getGameUser()->setCurLevel(7);
    data->getGameUser()->addGold(40);
    data->getOnlineConfig()->updateFrom(QVSocialOnlineConfig::createFromJson(
        coderFromJson(R"({"configs":{"ShopVideoAdCoolTime":3}})")->getDictionary()));
    data->getAdHelper()->setGameAdsAutoDisplay(true);
    ASSERT_TRUE(data->save());

    bool ok = false;
    __Dictionary* root = QVKeyedArchiver::unarchive(QVKeyedArchiver::getDefaultKey(),
                                                    __String::create(path(DataSource::kFileName)), &ok);
    ASSERT_TRUE(ok && root);
    std::vector<std::string> keys;
    DictElement* element = nullptr;
    CCDICT_FOREACH(root, element) keys.push_back(element->getStrKey());
    EXPECT_EQ(keys, (std::vector<std::string>{"appInfo", "appSetting", "gameUser", "onlineConfig",
                                              "GameAdsHelper"}));

    data = reload();
    EXPECT_TRUE(data->getAppInfo()->isRated());
    EXPECT_FALSE(data->getAppInfo()->isFirstLaunch());
    EXPECT_EQ(data->getAppInfo()->getPlayGameNum(), 3);
    EXPECT_FALSE(data->getAppSetting()->isEffectSoundOn());
    EXPECT_TRUE(data->getAppSetting()->isOneClicked());
    EXPECT_EQ(quoveras::getCurrentLanguageCode(), quoveras::kLanguageDe)
        << "a saved language becomes current";
    EXPECT_EQ(data->getGameUser()->getCurLevel(), 7);
    EXPECT_EQ(data->getGameUser()->getGold(), 40 + QVGameUser().getGold());
    EXPECT_EQ(data->getOnlineConfig()->getShopVideoAdCoolTime(), 3);
    EXPECT_EQ(data->getOnlineConfig()->getShopVideoAdPlayMaxNumber(), 8);
    EXPECT_TRUE(data->getAdHelper()->isGameAdsAutoDisplay());
}

TEST_F(DataSourceTest, AnUnreadableFileIsKeptAsideBeforeTheFirstSave) {
    for (const char* damaged :
         {"not a property list", "<plist version=\"1.0\"><dict><key>kQVKeyedArchiverKey</key>"
                                 "<string>bm90IGNpcGhlcmVk</string></dict></plist>"}) {
        writeFile(DataSource::kFileName, damaged);
        DataSource* data = reload();
        EXPECT_TRUE(data->getAppInfo()->isFirstLaunch()) << "fresh records";
        EXPECT_EQ(readFile(DataSource::kFileName), damaged) << "loading leaves the file alone";

        ASSERT_TRUE(data->save());
        EXPECT_EQ(readFile("userdata.bin.bad"), damaged) << "the newest damaged file is kept";
        data->getAppInfo()->setFirstLaunch(false);
        ASSERT_TRUE(data->save());
        EXPECT_EQ(readFile("userdata.bin.bad"), damaged) << "moved aside once";
        EXPECT_FALSE(reload()->getAppInfo()->isFirstLaunch()) << "the new file reads";
    }
}

TEST_F(DataSourceTest, ADamagedFileThatCannotBeMovedAsideIsNotSavedOver) {
    writeFile(DataSource::kFileName, "damaged");
    writeFile("userdata.bin.bad/in-the-way", "");
    EXPECT_FALSE(reload()->save());
    EXPECT_EQ(readFile(DataSource::kFileName), "damaged");
}

TEST_F(DataSourceTest, OldSavesReadWithTheirDefaults) {
    writeSave(R"({"appInfo":)" + wrapped(R"({"openNumbe":4,"showRatePlayTimes":25})") + "}");
    QVAppInfo* info = DataSource::getInstance()->getAppInfo();
    EXPECT_FALSE(info->isFirstLaunch()) << "a save without the key is not a first launch";
    EXPECT_TRUE(holds(info, R"("localAppVersion":"2.5.0")")) << "1.0.0 differs from the bundle's version";
    EXPECT_TRUE(holds(info, R"("openNumbe":4)"));
    info->setShowRatePlayTimes(25);
    EXPECT_EQ(info->getShowRatePlayTimes(), 25) << "the same value is not stored, so not capped";
    info->setShowRatePlayTimes(30);
    EXPECT_EQ(info->getShowRatePlayTimes(), 20);
}

TEST_F(DataSourceTest, TheRecordsTellTheBridgeWhetherAdsAreRemoved) {
    writeSave(R"({"appInfo":)" + wrapped(R"({"didRemoveAd":true})") + "}");
    DataSource::getInstance();
    EXPECT_FALSE(NativeBridge::showInterstitialAd());
    EXPECT_TRUE(platform.takeCalls().empty());
    reload()->getOnlineConfig()->decode(coderFromJson(R"({"ShopVideoAdPlayMaxNumber":2})"));
    EXPECT_EQ(NativeBridge::getShopVideoAdPlayMaxNumber(), 2);
}

TEST(QVAppInfo, CountersAndVersionCheck) {
    RecordingPlatform platform;
    QVAppInfo info;
    info.addPlayGameNum(3);
    info.addPlayGameNum(-5);
    EXPECT_EQ(info.getPlayGameNum(), 0);
    info.countOpen();
    info.setRatedFiveStar(true);
    info.countOpen();
    EXPECT_TRUE(holds(&info, R"("openNumbe":1)"));
    info.advanceNextRateUsNum();
    EXPECT_TRUE(holds(&info, R"("NextRateUsNum":25)"));
    EXPECT_FALSE(info.isRateUsDue());

    EXPECT_TRUE(info.checkAppVersion());
    EXPECT_FALSE(info.checkAppVersion());
    platform.appVersion = "2.6.0";
    info.decode(coderFromJson(R"({"localAppVersion":"2.5.0","didShowFreeWallAlert":true})"));
    EXPECT_TRUE(info.checkAppVersion());
    EXPECT_TRUE(holds(&info, R"("didShowFreeWallAlert":false)"));
}

TEST(QVAppSetting, TheLanguageInUseIsSavedAndASavedOneIsApplied) {
    quoveras::setCurrentLanguageCode(quoveras::kLanguageRu);
    QVAppSetting setting;
    EXPECT_TRUE(holds(&setting, R"("CurrentLanguageType":4)")) << "a first save keeps the language in use";

    setting.decode(coderFromJson(R"({"CurrentLanguageType":0})"));
    EXPECT_EQ(quoveras::getCurrentLanguageCode(), quoveras::kLanguageRu) << "0 leaves the language alone";
    setting.decode(coderFromJson(R"({"CurrentLanguageType":6,"isBackgroundSoundOn":false})"));
    EXPECT_EQ(quoveras::getCurrentLanguageCode(), quoveras::kLanguageTh);
    EXPECT_FALSE(setting.isBackgroundSoundOn());
    EXPECT_TRUE(setting.isEffectSoundOn()) << "a missing switch reads on";

    for (int code = 0; code <= 10; ++code)
        EXPECT_TRUE(setting.isLanguageEnabled(code)) << code;
}
