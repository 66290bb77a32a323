/*
 * Tests the DataSource singleton, which loads and saves the game's five records (appInfo,
 * appSetting, gameUser, onlineConfig, GameAdsHelper) as one enciphered file in the writable
 * folder. Each test uses a temporary folder as that path. Helpers write saves from plain JSON,
 * decipher the saved file back to JSON, and reload by destroying and recreating the singleton. A
 * load that finds damage reports it once on standard error and keeps the file; the first save then
 * moves it to a numbered userdata.bin.bad copy, and a file put in place during the run becomes a
 * userdata.bin.changed copy. Read and folder errors stop saving and notify a listener.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "RecordsSupport.h"
#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/model/QVGameData.h"
#include "game/model/StarData.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "game/records/SavedDataFile.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "services/ads/QVAdHelper.h"
#include "services/bridge/NativeBridge.h"
#include "services/bridge_fakes.h"
#include "services/localization/QVLanguage.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "support/file_permissions.h"

USING_NS_CC;
using quoveras::QVCoder;
using quoveras::QVKeyedArchiver;
using ::testing::HasSubstr;

namespace {

// Encodes the record into a fresh coder and writes the coder's dictionary as JSON text; the coder
// is released here, and the QVJSON writer from create() is left to the autorelease pool.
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
        DataSource::setSavingStopListener(nullptr);
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    // Destroying the singleton and asking again makes getInstance load the file from disk afresh,
    // as a new run of the game would.
    static DataSource* reload() {
        DataSource::destroyInstance();
        return DataSource::getInstance();
    }

    // The JSON of a whole save whose appInfo and gameUser hold the given fields.
    static std::string wholeRoot(const std::string& appInfoFields, const std::string& gameUserFields = "{}") {
        // Every record goes through wrapped(); appSetting, onlineConfig and GameAdsHelper are left
        // empty, so their defaults apply, and a gameUser not passed through wrapped() counts as
        // damage in the damaged-save test.
        return R"({"appInfo":)" + wrapped(appInfoFields) + R"(,"appSetting":)" + wrapped("{}") +
               R"(,"gameUser":)" + wrapped(gameUserFields) + R"(,"onlineConfig":)" + wrapped("{}") +
               R"(,"GameAdsHelper":)" + wrapped("{}") + "}";
    }

    // Writes a save file whose deciphered text is exactly the given JSON of the root dictionary.
    void writeSave(const std::string& rootJson) { writeFile(DataSource::kFileName, saveFileOf(rootJson)); }

    // The deciphered JSON text of the save file.
    std::string savedJson() const {
        // The file is a property list whose string under kQVKeyedArchiverKey holds base64 text.
        // Decoding that and running RC4 with the archiver's default key gives the JSON; a file
        // that does not parse, or has no such string, gives an empty result.
        auto* plist = __Dictionary::createWithContentsOfFile(path(DataSource::kFileName).c_str());
        auto* text = plist ? dynamic_cast<__String*>(plist->objectForKey("kQVKeyedArchiverKey")) : nullptr;
        if (!text) return "";
        std::unique_ptr<unsigned char[]> cipher;
        const size_t length = QVKeyedArchiver::base64Decode(text->getCString(), text->length(), cipher);
        const std::string key = QVKeyedArchiver::getDefaultKey()->_string;
        // RC4 output is as long as its input, so the buffer is sized to the decoded cipher length.
        std::string plain(length, '\0');
        size_t plainLength = 0;
        QVKeyedArchiver::rc4(cipher.get(), length, reinterpret_cast<const unsigned char*>(key.data()),
                             key.size(), reinterpret_cast<unsigned char*>(plain.data()), &plainLength);
        return plain;
    }

    // The game's own save of a player in the middle of a game: gold, a high score, the welcome
    // gift taken, rockets bought, a game in progress on a full board and a finished game.
    std::string ownSave() {
        DataSource* data = reload();
        QVGameUser* user = data->getGameUser();
        // These values are what playerOf reads back from an undamaged copy of this save: gold 777,
        // high score 15340, the gift taken, and the rocket count raised by 4 to 7.
        user->addGold(777);
        user->setHighScore(15340);
        user->setDidRewardsGoldOfNewUser(true);
        user->addPropCount(kPropRocket, 4);
        // The finished game, scored 900, goes into history first; the game scored 1200 is then
        // left as the current one, so the save holds one history entry and a game in progress.
        QVGameData* finished = QVGameData::create();
        finished->setScore(900);
        user->setCurrentGame(finished);
        user->saveCurrentGameToHistory();
        QVGameData* inProgress = QVGameData::create();
        inProgress->setScore(1200);
        user->setCurrentGame(inProgress);
        EXPECT_TRUE(data->save());
        return savedJson();
    }

    // What the player sees of the save, one line to compare.
    static std::string playerOf(DataSource* data) {
        // Gathers gold, high score, the welcome-gift flag, every prop count from kFirstPropId to
        // kLastPropId, the cells of the current game (or "-" without one) and the number of
        // finished games, so one string comparison shows what a damaged load kept.
        QVGameUser* user = data->getGameUser();
        std::string props;
        for (int propId = kFirstPropId; propId <= kLastPropId; ++propId)
            props.append(" ").append(std::to_string(user->getPropCount(propId)));
        QVGameData* game = user->getCurrentGame();
        return "gold " + std::to_string(user->getGold()) + ", high score " +
               std::to_string(user->getHighScore()) + ", gift taken " +
               std::to_string(user->getDidRewardsGoldOfNewUser()) + ", props" + props + ", cats " +
               (game ? std::to_string(game->getStars()->count()) : "-") + ", games " +
               std::to_string(user->getHistoryRecordArray()->count());
    }

    // Loads the damaged save in place. The game tells once what is damaged and leaves the file
    // until its first save, which moves it to userdata.bin.bad.1; the file saved then reads
    // whole. The records as the next run reads them.
    DataSource* loadDamagedSave(const std::string& told) {
        // The damaged bytes are read first, so the test can show that loading leaves them alone
        // and that the first save moves exactly these bytes.
        const std::string damaged = readFile(DataSource::kFileName);
        testing::internal::CaptureStderr();
        DataSource* data = reload();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_THAT(said, HasSubstr("is damaged"));
        EXPECT_THAT(said, HasSubstr(told));
        // find and rfind of the "kelvor:" prefix agree only if it occurs once, so the damage must
        // be reported in a single message, not once per field.
        EXPECT_EQ(said.find("kelvor:"), said.rfind("kelvor:")) << "said once: " << said;
        EXPECT_EQ(readFile(DataSource::kFileName), damaged) << "loading leaves the file alone";

        // The first save moves the damaged file to .bad.1 before writing its own; the second save
        // must find the run's own file and move nothing, so no .bad.2 appears.
        EXPECT_TRUE(data->save());
        EXPECT_EQ(readFile("userdata.bin.bad.1"), damaged);
        EXPECT_TRUE(data->save());
        EXPECT_FALSE(std::filesystem::exists(path("userdata.bin.bad.2"))) << "moved aside once";
        testing::internal::CaptureStderr();
        // A reload with nothing on standard error proves that the file written by the first save
        // reads whole.
        data = reload();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the new file reads whole";
        return data;
    }

    void startAfresh() const {
        // Removing and recreating root clears the save and every copy between the cases of one
        // test.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }

    RecordingPlatform platform;
};

} // namespace

TEST_F(DataSourceTest, WithoutAFileTheRecordsStartFresh) {
    DataSource* data = DataSource::getInstance();
    // Loading with no file must not create one.
    EXPECT_FALSE(std::filesystem::exists(path(DataSource::kFileName))) << "loading writes nothing";
    QVAppInfo* info = data->getAppInfo();
    EXPECT_TRUE(info->isFirstLaunch());
    // The version check runs during the load: the empty stored version differs from the bundle's,
    // so "2.5.0" is written into the record.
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

// However the load ends, the five records are there, with their defaults where nothing was read:
// their readers never check.
TEST_F(DataSourceTest, EveryRecordIsThereHoweverTheLoadEnds) {
    // Each case prepares what lies at the save's path: nothing, text that is no property list, a
    // file one byte over SavedDataFile::kLargestSave, or a directory.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no file", [] {}},
        {"a file that does not decipher", [&] { writeFile(DataSource::kFileName, "damaged"); }},
        {"a file larger than a save can be",
         [&] { writeFile(DataSource::kFileName, std::string(SavedDataFile::kLargestSave + 1, 'x')); }},
        {"a folder in its place", [&] { writeFile("userdata.bin/inside", "x"); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        startAfresh();
        arrange();
        testing::internal::CaptureStderr();
        DataSource* data = reload();
        // Standard error is captured only to keep the damage messages out of the test output; its
        // text is not checked in this test.
        testing::internal::GetCapturedStderr();
        ASSERT_NE(data->getAppInfo(), nullptr);
        ASSERT_NE(data->getAppSetting(), nullptr);
        ASSERT_NE(data->getOnlineConfig(), nullptr);
        ASSERT_NE(data->getAdHelper(), nullptr);
        ASSERT_NE(data->getGameUser(), nullptr);
        // The free accessors gameUser() and appSetting() must return the reloaded singleton's
        // records, not those of an earlier instance.
        EXPECT_EQ(gameUser(), data->getGameUser());
        EXPECT_EQ(appSetting(), data->getAppSetting());
        EXPECT_TRUE(data->getAppInfo()->isFirstLaunch());
        EXPECT_EQ(data->getGameUser()->getCurLevel(), 1);
    }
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
    // Only ShopVideoAdCoolTime is given, so updateFrom changes that one key and the maximum keeps
    // its default of 8, which the reload checks.
    data->getOnlineConfig()->updateFrom(QVSocialOnlineConfig::createFromJson(
        coderFromJson(R"({"configs":{"ShopVideoAdCoolTime":3}})")->getDictionary()));
    data->getAdHelper()->setGameAdsAutoDisplay(true);
    ASSERT_TRUE(data->save());

    bool ok = false;
    // The file is unarchived directly, without DataSource, to list the root's keys in the order
    // the save writes them.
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
    // Gold is compared with a default-built user's gold plus 40, so the check holds whatever gold
    // a new user starts with.
    EXPECT_EQ(data->getGameUser()->getGold(), 40 + QVGameUser().getGold());
    EXPECT_EQ(data->getOnlineConfig()->getShopVideoAdCoolTime(), 3);
    EXPECT_EQ(data->getOnlineConfig()->getShopVideoAdPlayMaxNumber(), 8);
    EXPECT_TRUE(data->getAdHelper()->isGameAdsAutoDisplay());
}

// A save that exists but does not hold what it should is damaged: what can be read is used, and
// the file is kept aside before the first save takes its place.
TEST_F(DataSourceTest, ADamagedSaveIsKeptAsideBeforeTheFirstSave) {
    // The appInfo field openNumbe is a marker: it reads back only when the root decoded far enough
    // for appInfo to be read.
    const std::string whole = wholeRoot(R"({"openNumbe":7})");
    const std::string gameUser = R"("gameUser":)" + wrapped("{}");
    // Replaces the first occurrence of from; every edit below targets text the whole root is known
    // to hold.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        return text.replace(text.find(from), from.size(), to);
    };
    struct Case {
        const char* name;
        std::string file;
        std::string rootJson;
        bool appInfoRead;
    };
    // Cases with an empty rootJson write their raw text as the file; the rest are enciphered by
    // writeSave. The first two fail before any record is read, and so does trailing data after a
    // NUL, so appInfo keeps its defaults there. std::string("\0garbage", 8) gives the length so
    // the NUL and what follows are kept; built from the bare literal, the string would end at the
    // NUL.
    for (const Case& c : {
             Case{"not a property list", "not a property list", "", false},
             Case{"does not decipher",
                  "<plist version=\"1.0\"><dict><key>kQVKeyedArchiverKey</key>"
                  "<string>bm90IGNpcGhlcmVk</string></dict></plist>",
                  "", false},
             Case{"garbage after a NUL", "", whole + std::string("\0garbage", 8), false},
             Case{"a record missing", "", replaced(gameUser + ",", ""), true},
             Case{"a key changed by a flipped bit", "", replaced(R"("gameUser")", R"("gameUsfr")"), true},
             Case{"a record of the wrong type", "", replaced(gameUser, R"("gameUser":5)"), true},
             Case{"a record not wrapped", "", replaced(gameUser, R"("gameUser":{"GoldNumber":5})"), true},
         }) {
        SCOPED_TRACE(c.name);
        startAfresh();
        if (c.rootJson.empty()) {
            writeFile(DataSource::kFileName, c.file);
        } else {
            writeSave(c.rootJson);
        }
        // Passing an empty text requires only the "is damaged" message, since the empty string
        // matches any message.
        EXPECT_EQ(holds(loadDamagedSave("")->getAppInfo(), R"("openNumbe":7)"), c.appInfoRead);
    }
}

// A value inside a record that cannot be read, at any depth, damages the save as a missing record
// does; the rest of the record is read.
TEST_F(DataSourceTest, DamageInsideARecordIsKeptAsideWithWhatCouldBeRead) {
    // Every case edits the deciphered text of the game's own save, so one change is all that
    // separates it from a save known to read whole.
    const std::string own = ownSave();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = own;
        return text.replace(text.find(from), from.size(), to);
    };
    // The text with what lies between the two marks replaced.
    auto between = [&](const std::string& open, const std::string& close,
                       const std::function<std::string(const std::string&)>& change) {
        std::string text = own;
        // The text strictly between the first open mark and the next close mark after it is handed
        // to change and replaced by its result.
        const size_t begin = text.find(open) + open.size();
        const size_t end = text.find(close, begin);
        return text.replace(begin, end - begin, change(text.substr(begin, end - begin)));
    };
    // The PropDic dictionary becomes a JSON list: its braces are cut off, each "PropN": key is
    // removed, and the values are put between brackets.
    const std::string propsAsAList =
        between(R"("PropDic":)", R"(,"LevelForMysteryBox")", [](const std::string& props) {
            return "[" +
                   std::regex_replace(props.substr(1, props.size() - 2), std::regex(R"("Prop\d":)"), "") +
                   "]";
        });
    // The second cell of the game in progress saved under the first one's key, as one changed
    // byte can do: the first cat is lost.
    const std::string cellKeyRepeated = [&] {
        // The regex finds keys of the form digit_digit that open an object; the first match gives
        // the key to repeat and the second match gives the place where it is written over.
        const std::regex cellKey(R"re("(\d_\d)":\{)re");
        std::sregex_iterator cells(own.begin(), own.end(), cellKey);
        const std::string first = (*cells)[1].str();
        const std::smatch second = *++cells;
        std::string text = own;
        return text.replace(second.position(1), second.length(1), first);
    }();
    // The single history entry is replaced by 5000 finished games with scores cycling from 1 to
    // 700, far over the limit of five games.
    const std::string manyGames = between(R"("HistoryRecordArray":[)", "]", [](const std::string&) {
        std::string games;
        for (int i = 0; i < 5000; ++i) {
            games += i ? "," : "";
            games += wrapped(R"({"IsGameOver":true,"score":)" + std::to_string(1 + i % 700) + "}");
        }
        return games;
    });
    struct Case {
        const char* name;
        std::string rootJson;
        const char* told;
        const char* player;
    };
    // Each expected line follows from ownSave: a damaged value falls back to its default (gold 0,
    // rocket count 3, one cell fewer) while the other fields still read as saved. When every
    // number becomes text, gold and high score read 0 and the board is left with a single cell.
    const Case cases[] = {
        {"a key renamed", replaced(R"("GoldNumber":)", R"("GoldNumbfr":)"),
         R"("gameUser/GoldNumbfr" is unknown where a known key is missing)",
         "gold 0, high score 15340, gift taken 1, props 3 3 7 3, cats 100, games 1"},
        {"a number as a text", replaced(R"("GoldNumber":777)", R"("GoldNumber":"777")"),
         R"("gameUser/GoldNumber" is not a number)",
         "gold 0, high score 15340, gift taken 1, props 3 3 7 3, cats 100, games 1"},
        {"a flag as a text",
         replaced(R"("DidRewardsGoldOfNewUser":true)", R"("DidRewardsGoldOfNewUser":"true")"),
         R"("gameUser/DidRewardsGoldOfNewUser" is not a boolean)",
         "gold 777, high score 15340, gift taken 1, props 3 3 7 3, cats 100, games 1"},
        {"a cell's class changed",
         replaced(R"("CodingClass":"QVCoder","CodingValue":{"starValue")",
                  R"("CodingClass":"QVCodfr","CodingValue":{"starValue")"),
         R"(" is not a record)", "gold 777, high score 15340, gift taken 1, props 3 3 7 3, cats 99, games 1"},
        {"the props a list", propsAsAList, R"("gameUser/PropDic" is not a dictionary)",
         "gold 777, high score 15340, gift taken 1, props 3 3 3 3, cats 100, games 1"},
        {"a prop's id out of range", replaced(R"("PropID":3)", R"("PropID":7)"),
         R"("gameUser/PropDic/Prop3/PropID" is not a prop)",
         "gold 777, high score 15340, gift taken 1, props 3 3 3 3, cats 100, games 1"},
        {"a prop's id repeated", replaced(R"("PropID":3)", R"("PropID":2)"),
         R"("gameUser/PropDic/Prop3" repeats the prop 2)",
         "gold 777, high score 15340, gift taken 1, props 3 3 3 3, cats 100, games 1"},
        {"a cell's key repeated", cellKeyRepeated, R"(" holds the cat of the cell )",
         "gold 777, high score 15340, gift taken 1, props 3 3 7 3, cats 99, games 1"},
        {"a prop's key repeated", replaced(R"("Prop4":)", R"("Prop3":)"),
         R"("gameUser/PropDic" lacks the prop 3)",
         "gold 777, high score 15340, gift taken 1, props 3 3 3 3, cats 100, games 1"},
        {"every number a text", std::regex_replace(own, std::regex(R"(:(-?[0-9][0-9.eE+-]*))"), R"(:"$1")"),
         " more", "gold 0, high score 0, gift taken 1, props 3 3 3 3, cats 1, games 1"},
        {"5000 finished games", manyGames, R"("gameUser/HistoryRecordArray" holds 5000 games, more than 5)",
         "gold 777, high score 15340, gift taken 1, props 3 3 7 3, cats 100, games 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An edit that changed nothing would only test the undamaged save again, so such a case
        // stops here.
        ASSERT_NE(c.rootJson, own);
        startAfresh();
        writeSave(c.rootJson);
        EXPECT_EQ(playerOf(loadDamagedSave(c.told)), c.player);
    }
}

// A number is read as it is written, never by its leading digits, then held to its range; a flag
// where a number belongs and a number where a flag belongs are of the wrong kind. Each is damage:
// told once, the file kept aside before the first save.
TEST_F(DataSourceTest, NumbersAreReadAsWrittenAndWhatFailsIsDamage) {
    const std::string own = ownSave();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = own;
        return text.replace(text.find(from), from.size(), to);
    };
    // The first cat of the game in progress that is not of colour 1, the colour a cat defaults to.
    std::smatch cell;
    // The regex captures a cell key together with a "starValue" colour of 2 to 5, so the default
    // colour of 1 after damage can be told from the saved one.
    ASSERT_TRUE(std::regex_search(
        own, cell,
        std::regex(R"re("(\d_\d)":\{"CodingClass":"QVCoder","CodingValue":\{("starValue":[2-5]))re")));
    const std::string cellKey = cell[1].str();
    const std::string cellColour = cell[2].str();

    auto user = [](DataSource* d) { return d->getGameUser(); };
    auto gold = [&](DataSource* d) { return double(user(d)->getGold()); };
    auto highScore = [&](DataSource* d) { return double(user(d)->getHighScore()); };
    struct Case {
        const char* name;
        std::string rootJson;
        std::string told;
        std::function<double(DataSource*)> read;
        double value;
    };
    // 4294967396 is 2^32 + 100, which cut to 32 bits would read as 100; here it is held to the
    // gold ceiling of 1e9, and -4294967196 to 0. Forms such as 2e9, 1E00, 1e3 or 100.5 are not
    // integers even where their value is whole and in range, so the field reads its default.
    const Case cases[] = {
        {"beyond 32 bits", replaced(R"("GoldNumber":777)", R"("GoldNumber":4294967396)"),
         R"("gameUser/GoldNumber" is out of range)", gold, 1e9},
        {"below 32 bits", replaced(R"("GoldNumber":777)", R"("GoldNumber":-4294967196)"),
         R"("gameUser/GoldNumber" is out of range)", gold, 0},
        {"an exponent", replaced(R"("GoldNumber":777)", R"("GoldNumber":2e9)"),
         R"("gameUser/GoldNumber" is not written as an integer)", gold, 0},
        {"a digit flipped into an exponent", replaced(R"("HighScore":15340)", R"("HighScore":1E00)"),
         R"("gameUser/HighScore" is not written as an integer)", highScore, 0},
        {"a small exponent", replaced(R"("HighScore":15340)", R"("HighScore":1e3)"),
         R"("gameUser/HighScore" is not written as an integer)", highScore, 0},
        {"a fraction", replaced(R"("HighScore":15340)", R"("HighScore":100.5)"),
         R"("gameUser/HighScore" is not written as an integer)", highScore, 0},
        {"a cell's colour",
         replaced(cell[0].str(),
                  cell[0].str().substr(0, cell[0].length() - cellColour.size()) + R"("starValue":1e+308)"),
         "\"gameUser/currentGame/Stars/" + cellKey + "/starValue\" is not written as an integer",
         [&](DataSource* d) {
             return double(
                 static_cast<StarData*>(user(d)->getCurrentGame()->getStars()->objectForKey(cellKey))
                     ->getStarValue());
         },
         1},
        {"a stage", replaced(R"("stage":1,)", R"("stage":1e5,)"),
         R"("gameUser/currentGame/stage" is not written as an integer)",
         [&](DataSource* d) { return double(user(d)->getCurrentGame()->getStage()); }, 1},
        {"a prop count", replaced(R"("PropCount":7)", R"("PropCount":4294967301)"),
         R"("gameUser/PropDic/Prop3/PropCount" is out of range)",
         [&](DataSource* d) { return double(user(d)->getPropCount(kPropRocket)); }, 1e6},
        {"a prop state", replaced(R"("PropState":1)", R"("PropState":5)"),
         R"("gameUser/PropDic/Prop1/PropState" is out of range)",
         [&](DataSource* d) { return double(user(d)->getPropData(kPropMagicFish)->getPropState()); },
         PropData::kUnlocked},
        {"a flag for a number", replaced(R"("GoldNumber":777)", R"("GoldNumber":true)"),
         R"("gameUser/GoldNumber" is not a number)", gold, 0},
        {"a number for the welcome gift's flag",
         replaced(R"("DidRewardsGoldOfNewUser":true)", R"("DidRewardsGoldOfNewUser":1)"),
         R"("gameUser/DidRewardsGoldOfNewUser" is not a boolean)",
         [&](DataSource* d) { return double(user(d)->getDidRewardsGoldOfNewUser()); }, 1},
        {"a number for the free challenge's flag",
         replaced(R"("DidGuideHistoryRecord":false)", R"("DidGuideHistoryRecord":2)"),
         R"("gameUser/DidGuideHistoryRecord" is not a boolean)",
         [&](DataSource* d) { return double(user(d)->getDidGuideHistoryRecord()); }, 1},
        {"the daily store-video maximum wrapped",
         replaced(R"("ShopVideoAdPlayMaxNumber":8)", R"("ShopVideoAdPlayMaxNumber":4294967296)"),
         R"("onlineConfig/ShopVideoAdPlayMaxNumber" is out of range)",
         [&](DataSource* d) { return double(user(d)->canPlayShopVideo()); }, 1},
    };
    // In the last case, 4294967296 is 2^32, which cut to 32 bits would be 0 and forbid every store
    // video; it is reported as out of range, and canPlayShopVideo stays true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.rootJson, own);
        startAfresh();
        writeSave(c.rootJson);
        EXPECT_EQ(c.read(loadDamagedSave(c.told)), c.value);
    }
}

// Our own saves, and older ones that lack the fields added since, read whole and silently.
TEST_F(DataSourceTest, OwnAndOlderSavesAreNotDamaged) {
    const std::string own = ownSave();
    // The regex removes each newer field together with its leading comma, so the remaining JSON
    // stays valid.
    const std::regex newerFields(
        R"re(,"(DdaTier|StuckStage|DidPrivacyPolicyAccept|DidUseVideoPlayOn|PropDidGuide)":(true|false|[0-9]+))re");
    const std::string older = std::regex_replace(own, newerFields, "");
    // The stripped text must be at least 100 characters shorter, which shows the regex matched
    // fields and did not leave the save as it was.
    ASSERT_LT(older.size() + 100, own.size());
    for (const std::string& rootJson : {own, older}) {
        startAfresh();
        writeSave(rootJson);
        testing::internal::CaptureStderr();
        DataSource* data = reload();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(playerOf(data),
                  "gold 777, high score 15340, gift taken 1, props 3 3 7 3, cats 100, games 1");
        ASSERT_TRUE(data->save());
        // Neither the current save nor the older one is moved aside when saved.
        EXPECT_FALSE(std::filesystem::exists(path("userdata.bin.bad.1")));
    }
}

// Each damaged save gets a copy of its own; the five newest are kept and older ones go.
TEST_F(DataSourceTest, EachDamagedSaveGetsACopyAndTheFiveNewestAreKept) {
    // Seven runs each find a damaged file and save, making copies 1 to 7 in turn; only the five
    // newest, 3 to 7, remain, and the removed 1 and 2 read as empty.
    for (int run = 1; run <= 7; ++run) {
        writeFile(DataSource::kFileName, "damaged " + std::to_string(run));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(reload()->save());
        testing::internal::GetCapturedStderr();
    }
    for (int copy = 1; copy <= 7; ++copy) {
        const std::string name = "userdata.bin.bad." + std::to_string(copy);
        EXPECT_EQ(readFile(name), copy > 2 ? "damaged " + std::to_string(copy) : "") << name;
    }
}

// A copy's number is one above the highest in use, compared by value and however high: no copy
// goes over another, and names the game does not number are not its copies.
TEST_F(DataSourceTest, ACopyTakesTheNumberAboveTheHighestInUse) {
    struct Case {
        const char* name;
        std::vector<std::string> present;
        const char* keptAs;
    };
    // 9223372036854775807 is the largest signed 64-bit value, and the copy must still be named one
    // above it, beyond what a long holds. Names with a leading zero, 0, a sign or trailing
    // characters do not count, so that case takes 1.
    const Case cases[] = {
        {"none yet", {}, "userdata.bin.bad.1"},
        {"numbers by value", {"userdata.bin.bad.9", "userdata.bin.bad.10"}, "userdata.bin.bad.11"},
        {"past the largest long",
         {"userdata.bin.bad.9223372036854775807"},
         "userdata.bin.bad.9223372036854775808"},
        {"a carry", {"userdata.bin.bad.99"}, "userdata.bin.bad.100"},
        {"names the game does not write",
         {"userdata.bin.bad.007", "userdata.bin.bad.0", "userdata.bin.bad.-3", "userdata.bin.bad.2x"},
         "userdata.bin.bad.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        for (const std::string& name : c.present)
            writeFile(name, name);
        writeFile(DataSource::kFileName, "the save");
        std::string keptAs;
        std::string reason;
        // keepCopy is called directly on the save file; reason receives the failure text, which is
        // printed if the call fails.
        ASSERT_TRUE(SavedDataFile(path(DataSource::kFileName))
                        .keepCopy(SavedDataFile::kDamagedSuffix, &keptAs, &reason))
            << reason;
        EXPECT_EQ(keptAs, path(c.keptAs));
        EXPECT_EQ(readFile(c.keptAs), "the save");
        for (const std::string& name : c.present)
            EXPECT_EQ(readFile(name), name) << "untouched";
    }
}

// A file put in place of the save after the load (a backup restored, a copy from elsewhere) is the
// player's: the next save keeps it aside and says so once, and the saves after go on as usual. A
// save removed meanwhile is simply written again.
TEST_F(DataSourceTest, AFilePutInPlaceOfTheSaveIsKeptAsideBeforeTheNextSave) {
    struct Case {
        const char* name;
        bool savedBefore;
        std::function<void()> change;
        bool kept;
    };
    const Case cases[] = {
        {"moved into place", true,
         [&] {
             // The cases differ in how the path changes: a rename puts another file there, writing
             // replaces the contents, writing where none existed creates one, and removing leaves
             // nothing, which a save simply writes again.
             writeFile("backup", "the backup");
             std::filesystem::rename(path("backup"), path(DataSource::kFileName));
         },
         true},
        {"written into", true, [&] { writeFile(DataSource::kFileName, "the backup"); }, true},
        {"put where there was none", false, [&] { writeFile(DataSource::kFileName, "the backup"); }, true},
        {"removed", true, [&] { std::filesystem::remove(path(DataSource::kFileName)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh();
        // With savedBefore the run starts from the game's own save; otherwise the load finds no
        // file at the save's path.
        if (c.savedBefore) ownSave();
        DataSource* data = reload();
        data->getGameUser()->addGold(1);
        const int gold = data->getGameUser()->getGold();
        c.change();
        testing::internal::CaptureStderr();
        // Of the two saves, the first keeps the changed file aside and reports it; the second must
        // find the run's own file and stay silent, so the message appears once.
        EXPECT_TRUE(data->save());
        EXPECT_TRUE(data->save());
        const std::string said = testing::internal::GetCapturedStderr();
        if (c.kept) {
            EXPECT_EQ(said, "kelvor: " + path(DataSource::kFileName) +
                                " was put in place while the game ran (it is not the file this run loaded "
                                "or saved); it is kept as " +
                                path("userdata.bin.changed.1") + "\n");
            EXPECT_EQ(readFile("userdata.bin.changed.1"), "the backup");
        } else {
            EXPECT_EQ(said, "");
        }
        EXPECT_FALSE(std::filesystem::exists(path("userdata.bin.changed.2"))) << "kept aside once";
        // The reload must read the gold that includes the one added after the load, which shows
        // that the run's own save took the path.
        EXPECT_EQ(reload()->getGameUser()->getGold(), gold) << "the run's own save is in place";
    }
}

// A save rewritten in place with its size and modification time put back (as rsync --inplace -t
// leaves it) is not the file the run wrote: it is kept aside before the next save all the same.
TEST_F(DataSourceTest, ASaveRewrittenInPlaceWithItsSizeAndTimePutBackIsKeptAside) {
    ownSave();
    DataSource* data = reload();
    data->getGameUser()->addGold(1);
    ASSERT_TRUE(data->save());
    const std::string file = path(DataSource::kFileName);
    // The stat is taken right after this run wrote the save; the rewrite has to reproduce its
    // size, inode and times.
    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);
    std::string backup = "the backup";
    // The backup text is padded with spaces to the save's exact size, so writing it at offset 0
    // leaves the size unchanged.
    backup.resize(static_cast<size_t>(written.st_size), ' ');
    // Rewritten until the clock of change times has moved on from the save's: within one of its
    // ticks nothing can tell the two writes apart.
    struct stat rewritten {};
    do {
        const int fd = ::open(file.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, backup.data(), backup.size(), 0), static_cast<ssize_t>(backup.size()));
        // futimens puts back the access and modification times; the change time cannot be set this
        // way, so it is the one field that still tells the writes apart.
        const timespec times[2] = {written.st_atim, written.st_mtim};
        ASSERT_EQ(::futimens(fd, times), 0);
        ::close(fd);
        ASSERT_EQ(::stat(file.c_str(), &rewritten), 0);
    } while (rewritten.st_ctim.tv_sec == written.st_ctim.tv_sec &&
             rewritten.st_ctim.tv_nsec == written.st_ctim.tv_nsec);
    // Same inode, same size, same modification time: only the content and the change time differ,
    // yet the next save must still keep the file aside.
    ASSERT_EQ(rewritten.st_ino, written.st_ino);
    ASSERT_EQ(rewritten.st_size, written.st_size);
    ASSERT_EQ(rewritten.st_mtim.tv_sec, written.st_mtim.tv_sec);
    ASSERT_EQ(rewritten.st_mtim.tv_nsec, written.st_mtim.tv_nsec);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(data->save());
    EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("was put in place while the game ran"));
    EXPECT_EQ(readFile("userdata.bin.changed.1"), backup);
    // 778 is ownSave's 777 gold plus the 1 added after the reload.
    EXPECT_EQ(reload()->getGameUser()->getGold(), 778) << "the run's own save is in place";
}

// A save that cannot be read at all may be whole; a data folder that cannot be made or written
// takes no save. Either way the game says so once, saves nothing and moves nothing, and tells its
// listener why.
TEST_F(DataSourceTest, ReadAndFolderErrorsStopSavingAndLeaveEverythingAsItIs) {
    using Stop = DataSource::SavingStop;
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* message;
        Stop stop;
    };
    // The listener records every stop it is told; each case clears the record and expects one
    // entry even though save is called twice.
    std::vector<Stop> told;
    DataSource::setSavingStopListener([&](Stop stop) { told.push_back(stop); });
    // The first four cases leave something unreadable at the save's path (a directory, a link to
    // itself, a FIFO, a file with no permissions) and expect UNREADABLE_SAVE. The other four point
    // the writable path at a folder that cannot be made or written and expect UNWRITABLE_FOLDER.
    // Messages are matched by substring and partly carry the system's own error text.
    const Case cases[] = {
        Case{"a folder in its place", [&] { writeFile("userdata.bin/inside", "x"); }, "Is a directory",
             Stop::UNREADABLE_SAVE},
        Case{"a link to itself",
             [&] { std::filesystem::create_symlink(DataSource::kFileName, path(DataSource::kFileName)); },
             "Too many levels of symbolic links", Stop::UNREADABLE_SAVE},
        Case{"a pipe in its place",
             [&] { ASSERT_EQ(::mkfifo(path(DataSource::kFileName).c_str(), 0644), 0); },
             "cannot be read (not a regular file)", Stop::UNREADABLE_SAVE},
        Case{"no permission",
             [&] {
                 writeFile(DataSource::kFileName, "whole");
                 std::filesystem::permissions(path(DataSource::kFileName), std::filesystem::perms::none);
             },
             "Permission denied", Stop::UNREADABLE_SAVE},
        Case{"a data folder that cannot be made",
             [&] {
                 writeFile("blocker", "x");
                 FileUtils::getInstance()->setWritablePath(path("blocker/data"));
             },
             "cannot be created", Stop::UNWRITABLE_FOLDER},
        Case{"a data folder whose path is too long",
             [&] { FileUtils::getInstance()->setWritablePath(path(std::string(300, 'x') + "/data")); },
             "cannot be created: File name too long", Stop::UNWRITABLE_FOLDER},
        Case{"a data folder too deep for the hidden file a save goes through",
             [&] {
                 // The save's own name fits under it, the longer hidden name does not.
                 constexpr size_t kDepth = PATH_MAX - 20;
                 // Parts of up to 200 'd' characters are appended, the last one shortened to fit,
                 // until the path is about PATH_MAX - 20 characters long.
                 std::string deep = root.string();
                 while (deep.size() + 1 < kDepth) {
                     const size_t name = std::min<size_t>(200, kDepth - deep.size() - 1);
                     deep.append("/").append(name, 'd');
                 }
                 std::filesystem::create_directories(deep);
                 FileUtils::getInstance()->setWritablePath(deep);
             },
             "cannot be written: File name too long", Stop::UNWRITABLE_FOLDER},
        Case{"a data folder looping through links",
             [&] {
                 // The link named loop points to itself, so resolving loop/data never ends and the
                 // system reports too many levels of symbolic links.
                 std::filesystem::create_symlink("loop", path("loop"));
                 FileUtils::getInstance()->setWritablePath(path("loop/data"));
             },
             "cannot be created: Too many levels of symbolic links", Stop::UNWRITABLE_FOLDER},
    };
    whereFilePermissionsHold([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root);
            FileUtils::getInstance()->setWritablePath(root.string());
            c.arrange();
            // The folder's entries are listed before the load, so afterwards the test can show the
            // failed saves neither moved anything aside nor left a new file.
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(root))
                names.push_back(entry.path().filename().string());

            told.clear();
            testing::internal::CaptureStderr();
            DataSource* data = reload();
            EXPECT_FALSE(data->save());
            EXPECT_FALSE(data->save());
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_THAT(said, HasSubstr(c.message));
            EXPECT_EQ(said.find("kelvor:"), said.rfind("kelvor:")) << "said once: " << said;
            EXPECT_EQ(told, std::vector<Stop>{c.stop});
            // getSavingStop keeps the reason after the listener has been told, for code that asks
            // instead of listening.
            EXPECT_EQ(DataSource::getSavingStop(), c.stop);
            // Nothing could be read, so the run goes on with fresh records.
            EXPECT_TRUE(data->getAppInfo()->isFirstLaunch()) << "fresh records for the run";
            std::vector<std::string> after;
            for (const auto& entry : std::filesystem::directory_iterator(root))
                after.push_back(entry.path().filename().string());
            EXPECT_EQ(after, names) << "nothing moved, nothing added";
        }
    });
}

// Saving that stops during the run (what is in the save's place cannot be told) is told once, to a
// listener that comes later too; the save in place is left as it is.
TEST_F(DataSourceTest, SavingThatStopsDuringTheRunIsToldOnce) {
    using Stop = DataSource::SavingStop;
    ownSave();
    DataSource* data = reload();
    std::vector<Stop> told;
    DataSource::setSavingStopListener([&](Stop stop) { told.push_back(stop); });
    EXPECT_EQ(DataSource::getSavingStop(), Stop::NONE);
    // After the load, the save is replaced by a link to itself, so the next save cannot tell what
    // lies at its path; saving stops with UNWRITABLE_FOLDER, and the link is not moved aside.
    std::filesystem::remove(path(DataSource::kFileName));
    std::filesystem::create_symlink(DataSource::kFileName, path(DataSource::kFileName));

    testing::internal::CaptureStderr();
    EXPECT_FALSE(data->save());
    EXPECT_FALSE(data->save());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(
        said, HasSubstr("cannot be told (Too many levels of symbolic links); the game runs without saving"));
    EXPECT_EQ(said.find("kelvor:"), said.rfind("kelvor:")) << "said once: " << said;
    EXPECT_EQ(told, std::vector<Stop>{Stop::UNWRITABLE_FOLDER});
    EXPECT_TRUE(std::filesystem::is_symlink(path(DataSource::kFileName)));

    std::vector<Stop> toldLater;
    // A listener set after the stop is told the stored reason at once, as the check right after
    // the call shows.
    DataSource::setSavingStopListener([&](Stop stop) { toldLater.push_back(stop); });
    EXPECT_EQ(toldLater, std::vector<Stop>{Stop::UNWRITABLE_FOLDER});
}

TEST_F(DataSourceTest, LeftoversOfInterruptedSavesAreRemovedAtStart) {
    // The folder holds a whole save, a hidden .writing- leftover from an interrupted save, and a
    // file the player named; loading removes only the leftover.
    writeSave(wholeRoot(R"({"openNumbe":3})"));
    writeFile(".userdata.bin.writing-k3Xq9Z", "half a save");
    writeFile("userdata.bin.backup", "the player's copy");
    EXPECT_TRUE(holds(DataSource::getInstance()->getAppInfo(), R"("openNumbe":3)"));
    EXPECT_FALSE(std::filesystem::exists(path(".userdata.bin.writing-k3Xq9Z")));
    EXPECT_EQ(readFile("userdata.bin.backup"), "the player's copy");
}

// A validly enciphered save with extreme numbers loads them held to what the rules can use, so
// no arithmetic on them overflows; a number out of its range is damage.
TEST_F(DataSourceTest, LoadedNumbersAreHeldToTheRangesOfTheirRules) {
    // Builds one save where every integer field of the app info, the user, its current game and
    // the shuffle prop holds the same integer text, and both saved times hold the same real-number
    // text.
    auto saveWith = [&](const std::string& integer, const std::string& real) {
        const std::string game =
            wrapped(R"({"score":)" + integer + R"(,"stageBeginScore":)" + integer + R"(,"stage":)" + integer +
                    R"(,"ReplayOfRawScore":)" + integer + R"(,"PlayOnNum":)" + integer + "}");
        const std::string user =
            (R"({"GoldNumber":)" + integer + R"(,"HighScore":)" + integer + R"(,"HighLevel":)" + integer +
             R"(,"CurLevel":)" + integer + R"(,"LevelForMysteryBox":)" + integer + R"(,"AssistLevel":)" +
             integer + R"(,"DdaTier":)" + integer + R"(,"ShopVideoAdsCount":)" + integer +
             R"(,"ShopVideoAdsCoolTimes":)" + real + R"(,"VideoAdCoolTimeOfDay":)" + real +
             R"(,"currentGame":)" + game + R"(,"PropDic":{"Prop2":)" +
             wrapped(R"({"PropID":2,"PropCount":)" + integer + "}") + "}}");
        writeSave(
            wholeRoot(R"({"PlayGameNum":)" + integer + R"(,"showRatePlayTimes":)" + integer + "}", user));
    };
    struct Field {
        const char* name;
        std::function<double(DataSource*)> value;
        double lowest;
        double highest;
    };
    // With the clock fixed at kNow, the store cool-down may reach at most a day past it and the
    // daily reset at most 25 hours past it.
    constexpr double kNow = 1781555400;
    FixedClock clock(kNow);
    auto game = [](DataSource* d) { return d->getGameUser()->getCurrentGame(); };
    // A value below range must load as the field's lowest and one above as its highest; the
    // play-on price and bonus, read through getters, must also stay within 20 to 100 and 100 to
    // 400.
    const Field fields[] = {
        {"gold", [](DataSource* d) { return d->getGameUser()->getGold(); }, 0, 1e9},
        {"high score", [](DataSource* d) { return d->getGameUser()->getHighScore(); }, 0, 1e9},
        {"high level", [](DataSource* d) { return d->getGameUser()->getHighLevel(); }, 0, 100000},
        {"current level", [](DataSource* d) { return d->getGameUser()->getCurLevel(); }, 1, 100000},
        {"mystery-box level", [](DataSource* d) { return d->getGameUser()->getLevelForMysteryBox(); }, 1,
         100000},
        {"skill", [](DataSource* d) { return d->getGameUser()->getAssistLevel(); }, 0, 100},
        {"store videos", [](DataSource* d) { return d->getGameUser()->getShopVideoAdsCount(); }, 0, 1e6},
        {"store cool-down", [](DataSource* d) { return d->getGameUser()->getShopVideoAdsCoolTimes(); }, 0,
         kNow + 24 * 60 * 60},
        {"daily reset", [](DataSource* d) { return d->getGameUser()->getVideoAdCoolTimeOfDay(); }, 0,
         kNow + 25 * 60 * 60},
        {"shuffles", [](DataSource* d) { return d->getGameUser()->getPropCount(2); }, 0, 1e6},
        {"score", [&](DataSource* d) { return game(d)->getScore(); }, 0, 1e9},
        {"stage-begin score", [&](DataSource* d) { return game(d)->getStageBeginScore(); }, 0, 1e9},
        {"stage", [&](DataSource* d) { return game(d)->getStage(); }, 1, 100000},
        {"play-ons", [&](DataSource* d) { return game(d)->getPlayOnNum(); }, 0, 1e6},
        {"play-on price", [&](DataSource* d) { return game(d)->getPlayOnPrice(); }, 20, 100},
        {"play-on bonus", [&](DataSource* d) { return game(d)->getPlayOnBonusScore(); }, 100, 400},
        {"games played", [](DataSource* d) { return d->getAppInfo()->getPlayGameNum(); }, 0, 1e6},
        {"rate prompt games", [](DataSource* d) { return d->getAppInfo()->getShowRatePlayTimes(); }, 0, 1e6},
    };
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "highest" : "lowest");
        // The extremes are the 32-bit integer limits and plus or minus 1e308 for the times; both
        // loads must report out-of-range damage.
        saveWith(high ? "2147483647" : "-2147483648", high ? "1e308" : "-1e308");
        testing::internal::CaptureStderr();
        DataSource* data = reload();
        EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("is out of range"));
        ASSERT_NE(game(data), nullptr);
        for (const Field& field : fields)
            EXPECT_EQ(field.value(data), high ? field.highest : field.lowest) << field.name;
    }
}

TEST_F(DataSourceTest, OldSavesReadWithTheirDefaults) {
    // The saved appInfo has only openNumbe and showRatePlayTimes set to 25: with no first-launch
    // key it is not a first launch, and the version check writes the bundle's 2.5.0.
    writeSave(wholeRoot(R"({"openNumbe":4,"showRatePlayTimes":25})"));
    testing::internal::CaptureStderr();
    QVAppInfo* info = DataSource::getInstance()->getAppInfo();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a field missing is no damage";
    EXPECT_FALSE(info->isFirstLaunch()) << "a save without the key is not a first launch";
    EXPECT_TRUE(holds(info, R"("localAppVersion":"2.5.0")")) << "1.0.0 differs from the bundle's version";
    EXPECT_TRUE(holds(info, R"("openNumbe":4)"));
    // Setting the loaded 25 again stores nothing and keeps it above the cap; setting 30 is held to
    // 20.
    info->setShowRatePlayTimes(25);
    EXPECT_EQ(info->getShowRatePlayTimes(), 25) << "the same value is not stored, so not capped";
    info->setShowRatePlayTimes(30);
    EXPECT_EQ(info->getShowRatePlayTimes(), 20);
}

TEST_F(DataSourceTest, TheRecordsTellTheBridgeWhetherAdsAreRemoved) {
    // With didRemoveAd in the save, showInterstitialAd returns false without any call reaching the
    // platform.
    writeSave(wholeRoot(R"({"didRemoveAd":true})"));
    DataSource::getInstance();
    EXPECT_FALSE(NativeBridge::showInterstitialAd());
    EXPECT_TRUE(platform.takeCalls().empty());
    // Decoding into the reloaded online configuration shows through
    // NativeBridge::getShopVideoAdPlayMaxNumber, so the bridge reads the configuration that
    // DataSource holds.
    reload()->getOnlineConfig()->decode(coderFromJson(R"({"ShopVideoAdPlayMaxNumber":2})"));
    EXPECT_EQ(NativeBridge::getShopVideoAdPlayMaxNumber(), 2);
}

TEST(QVAppInfo, CountersAndVersionCheck) {
    RecordingPlatform platform;
    QVAppInfo info;
    info.addPlayGameNum(3);
    // Subtracting 5 from 3 stops at 0.
    info.addPlayGameNum(-5);
    EXPECT_EQ(info.getPlayGameNum(), 0);
    // Two opens with a five-star rating set between them leave openNumbe at 1.
    info.countOpen();
    info.setRatedFiveStar(true);
    info.countOpen();
    EXPECT_TRUE(holds(&info, R"("openNumbe":1)"));
    info.advanceNextRateUsNum();
    EXPECT_TRUE(holds(&info, R"("NextRateUsNum":25)"));
    EXPECT_FALSE(info.isRateUsDue());

    // The first check finds the version changed and stores it, and the second sees no change. Once
    // the platform reports 2.6.0, a record saved at 2.5.0 counts as changed again, and the check
    // resets didShowFreeWallAlert to false.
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
    // A fresh setting writes the language in use, here Russian, as type 4.
    EXPECT_TRUE(holds(&setting, R"("CurrentLanguageType":4)")) << "a first save keeps the language in use";

    // A saved type 0 leaves the current language as it is; type 6 switches it to Thai, and a
    // switch missing from the JSON reads on.
    setting.decode(coderFromJson(R"({"CurrentLanguageType":0})"));
    EXPECT_EQ(quoveras::getCurrentLanguageCode(), quoveras::kLanguageRu) << "0 leaves the language alone";
    setting.decode(coderFromJson(R"({"CurrentLanguageType":6,"isBackgroundSoundOn":false})"));
    EXPECT_EQ(quoveras::getCurrentLanguageCode(), quoveras::kLanguageTh);
    EXPECT_FALSE(setting.isBackgroundSoundOn());
    EXPECT_TRUE(setting.isEffectSoundOn()) << "a missing switch reads on";

    // Every language code from 0 to 10 must be enabled.
    for (int code = 0; code <= 10; ++code)
        EXPECT_TRUE(setting.isLanguageEnabled(code)) << code;
}
