// Saving and loading a full save file: the five records of a player with a game in progress
// (a 100-cat board) and five finished games in the history, each with its board.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cocos2d.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/coding/QVCoding.h"
#include "quoveras/json/QVJSON.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;
using quoveras::QVCoder;
using quoveras::QVKeyedArchiver;
using quoveras::QVNumber;

namespace {

// A record that codes whatever fields it was given, through the same coder calls the game's
// records make, and decodes them back field by field.
class ShapedRecord : public quoveras::QVCoding {
public:
    // The record comes back autoreleased, so it lives past the next pool drain only if something
    // retains it.
    static ShapedRecord* create() {
        auto* record = new ShapedRecord();
        record->autorelease();
        return record;
    }
    // Releases the dictionary the private constructor allocated.
    ~ShapedRecord() override { _fields->release(); }

    // Stores the value under the key, replacing any earlier value with that key, and returns this
    // so calls can be chained.
    ShapedRecord* set(const char* key, Ref* value) {
        _fields->setObject(value, key);
        return this;
    }
    // The QVNumber overload chosen here records the type that encode() later switches on.
    ShapedRecord* setInt(const char* key, int value) { return set(key, QVNumber::create(value)); }
    ShapedRecord* setBool(const char* key, bool value) { return set(key, QVNumber::create(value)); }
    ShapedRecord* setDouble(const char* key, double value) { return set(key, QVNumber::create(value)); }
    ShapedRecord* setString(const char* key, const char* value) { return set(key, __String::create(value)); }

    // Sends each field to the coder call matching its type, in the dictionary's iteration order.
    // Values of any other type are skipped without error.
    void encode(QVCoder* coder) override {
        DictElement* element = nullptr;
        CCDICT_FOREACH(_fields, element) {
            const char* key = element->getStrKey();
            Ref* value = element->getObject();
            if (auto* number = dynamic_cast<QVNumber*>(value)) {
                // Bools and doubles take their own calls; every other number type is coded as an
                // int.
                if (number->getType() == QVNumber::kTypeBool)
                    coder->encodeBoolForKey(number->getBoolValue(), key);
                else if (number->getType() == QVNumber::kTypeDouble)
                    coder->encodeDoubleForKey(number->getDoubleValue(), key);
                else
                    coder->encodeIntForKey(number->getIntValue(), key);
            } else if (auto* string = dynamic_cast<__String*>(value)) {
                coder->encodeStringForKey(string, key);
            } else if (auto* record = dynamic_cast<ShapedRecord*>(value)) {
                coder->encodeObjectForKey(record, key);
            } else if (auto* array = dynamic_cast<__Array*>(value)) {
                coder->encodeArrayForKey(array, key);
            } else if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) {
                coder->encodeDictionaryForKey(dictionary, key);
            }
        }
    }

    // Reads every stored field the way a record does, nested records into new records.
    void decode(QVCoder* coder) override {
        DictElement* element = nullptr;
        // Walks the coder's stored values. Every number comes back through decodeDoubleForKey, so
        // ints and bools are kept as doubles: 37 returns as 37.0.
        CCDICT_FOREACH(coder->getDictionary(), element) {
            const char* key = element->getStrKey();
            Ref* value = element->getObject();
            if (dynamic_cast<QVNumber*>(value)) {
                setDouble(key, coder->decodeDoubleForKey(key, 0.0));
            } else if (auto* nested = dynamic_cast<QVCoder*>(value)) {
                set(key, decoded(nested));
            } else if (auto* array = dynamic_cast<__Array*>(value)) {
                // Only items that are coders are kept, so the new array can be shorter than the
                // stored one.
                auto* records = __Array::createWithCapacity(array->count());
                for (Ref* item : *array) {
                    if (auto* itemCoder = dynamic_cast<QVCoder*>(item))
                        records->addObject(decoded(itemCoder));
                }
                set(key, records);
            } else if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) {
                auto* records = __Dictionary::create();
                DictElement* entry = nullptr;
                CCDICT_FOREACH(dictionary, entry) {
                    // Entries that are not coders are dropped, and the keys of the rest are kept.
                    if (auto* entryCoder = dynamic_cast<QVCoder*>(entry->getObject())) {
                        records->setObject(decoded(entryCoder), entry->getStrKey());
                    }
                }
                set(key, records);
            } else if (auto* string = coder->decodeStringForKey(key)) {
                set(key, string);
            }
        }
    }

    // Makes a new autoreleased record and fills it from the coder.
    static ShapedRecord* decoded(QVCoder* coder) {
        ShapedRecord* record = create();
        record->decode(coder);
        return record;
    }

private:
    // The only constructor is private, so records come only from create(), and _fields is owned
    // until the destructor.
    ShapedRecord() : _fields(new __Dictionary()) {}
    __Dictionary* _fields;
};

// Ten columns by ten rows of stars, keyed "column_row". Column 2, row 4 is stored as "2_4" with
// value 1 + (14 + 12) % 5 = 2.
ShapedRecord* game(int stage, int score, bool over) {
    auto* stars = __Dictionary::create();
    for (int column = 0; column < 10; ++column) {
        for (int row = 0; row < 10; ++row) {
            ShapedRecord* star = ShapedRecord::create()
                                     ->setInt("starValue", 1 + (column * 7 + row * 3) % 5)
                                     ->setInt("posX", column)
                                     ->setInt("posY", row);
            stars->setObject(star, std::to_string(column) + "_" + std::to_string(row));
        }
    }
    // The stage began 1800 points below the score, so a score of 15340 began its stage at 13540.
    return ShapedRecord::create()
        ->setBool("IsGameOver", over)
        ->setInt("score", score)
        ->setInt("stageBeginScore", score - 1800)
        ->setInt("stage", stage)
        ->setBool("isStageCleared", false)
        ->setInt("ReplayOfRawScore", 0)
        ->setBool("DidShowGiftBox", true)
        ->setBool("DidShowMysteryBox", false)
        ->setInt("PlayOnNum", 1)
        ->setBool("DidUseVideoPlayOn", false)
        ->set("Stars", stars);
}

// Five finished games at stages 12 down to 8, with scores from 41000 down to 29000 in steps of
// 3000.
ShapedRecord* gameUser() {
    auto* history = __Array::create();
    for (int i = 0; i < 5; ++i)
        history->addObject(game(12 - i, 41000 - 3000 * i, true));
    auto* props = __Dictionary::create();
    // Props 1 to 4 hold counts 4 to 7; only props 1 and 2 are marked as guided.
    for (int id = 1; id <= 4; ++id) {
        props->setObject(ShapedRecord::create()
                             ->setInt("PropID", id)
                             ->setInt("PropCount", 3 + id)
                             ->setInt("PropState", 2)
                             ->setBool("DidShowUnlock", true)
                             ->setBool("PropDidGuide", id < 3),
                         "Prop" + std::to_string(id));
    }
    // The player's game in progress is stage 7 with 15340 points, beside the five games of
    // history.
    ShapedRecord* user = ShapedRecord::create()
                             ->setInt("GoldNumber", 1234)
                             ->setInt("HighScore", 41000)
                             ->setInt("MagicStarNumber", 3)
                             ->setInt("HighLevel", 12)
                             ->setInt("LeaderboardHighScore", 41000)
                             ->setBool("ReloadDataForiPhone", false)
                             ->setInt("CurLevel", 7)
                             ->set("currentGame", game(7, 15340, false))
                             ->setDouble("VideoAdCoolTimeOfDay", 1767308400.0)
                             ->setInt("RouletteVideoAdsPlayCount", 2)
                             ->setDouble("RouletteVideoAdsCoolTimes", 1767290712.504211)
                             ->setInt("ShopVideoAdsCount", 1)
                             ->setDouble("ShopVideoAdsCoolTimes", 1767289000.25)
                             ->set("HistoryRecordArray", history);
    // All ten of these flags are set to true.
    const char* flags[] = {
        "DidGuideHistoryRecord", "DidPlayOnGame",         "DidRewardsGoldOfNewUser", "OldUser",
        "DidGuideRoulette",      "DidGideGiftBox",        "DidGainMysteryBox",       "NeedCheckMysteryBox",
        "DidGuideMysteryBox",    "DidPrivacyPolicyAccept"};
    for (const char* flag : flags)
        user->setBool(flag, true);
    // The nine counters take the values 1 to 9 in order, from OpenGiftBoxCount up to
    // StuckStageFailCount.
    const char* counters[] = {
        "OpenGiftBoxCount",     "VideoCountOfGiftBox", "LevelForMysteryBox", "AssistLevel",        "DdaTier",
        "ConsecutiveFailCount", "ConsecutiveWinCount", "StuckStage",         "StuckStageFailCount"};
    int value = 1;
    for (const char* counter : counters)
        user->setInt(counter, value++);
    return user->set("PropDic", props);
}

// Five top-level records, which BM_LoadFullRecords counts after each load. The root is
// autoreleased, and it retains the records it holds.
__Dictionary* fullSave() {
    auto* root = __Dictionary::create();
    root->setObject(ShapedRecord::create()
                        ->setString("localAppVersion", "1.4.2")
                        ->setInt("openNumbe", 37)
                        ->setBool("didRate", false)
                        ->setBool("DidRateFiveStar", false)
                        ->setBool("didShowFreeWallAlert", false)
                        ->setBool("neverShowFreeWallTip", false)
                        ->setBool("isFirstLaunch", false)
                        ->setInt("PlayGameNum", 52)
                        ->setBool("didRemoveAd", false)
                        ->setInt("showRatePlayTimes", 5)
                        ->setInt("playGameTimes", 0)
                        ->setInt("NextRateUsNum", 55)
                        ->setInt("DidRateUsDisplayNum", 0),
                    "appInfo");
    root->setObject(ShapedRecord::create()
                        ->setBool("isBackgroundSoundOn", true)
                        ->setBool("isEffectSoundOn", true)
                        ->setBool("IsOneClicked", false)
                        ->setBool("isLocalNotificationOn", true)
                        ->setInt("CurrentLanguageType", 1),
                    "appSetting");
    root->setObject(gameUser(), "gameUser");
    root->setObject(ShapedRecord::create()
                        ->setInt("RouletteVideoAdCoolTime", 10)
                        ->setInt("RouletteVideoAdPlayMaxNumber", 8)
                        ->setInt("ShopVideoAdCoolTime", 10)
                        ->setInt("ShopVideoAdPlayMaxNumber", 8)
                        ->setString("QVMysteryBoxParam", "0_10")
                        ->setString("LanguageEnableParam", "0")
                        ->setString("LanguageEnableVersion", "0"),
                    "onlineConfig");
    root->setObject(ShapedRecord::create()
                        ->setDouble("GameAdsAutoCoolTimeOfWeekly", 0.0)
                        ->setBool("GameAdsAutoDisplay", false)
                        ->setInt("GameAdsEnableStartLevel", 3),
                    "GameAdsHelper");
    return root;
}

// Frees the autoreleased objects the iteration made that nothing retained.
void drainPool() {
    PoolManager::getInstance()->getCurrentPool()->clear();
}

// A temporary folder holding userdata.bin, and the full save tree, retained for the life of the
// benchmark.
struct SaveFile {
    SaveFile() {
        char pattern[] = "/tmp/kelvor-bench-XXXXXX";
        // mkdtemp fills in the pattern in place, and the result is copied into dir before the
        // local array goes out of scope.
        dir = mkdtemp(pattern);
        path = dir + "/userdata.bin";
        root = fullSave();
        // Retained so the tree survives every drainPool in the loops.
        root->retain();
    }
    ~SaveFile() {
        root->release();
        // Deletes the folder together with whatever file the benchmark wrote there.
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    std::string path;
    __Dictionary* root;
};

void BM_SaveFullRecords(benchmark::State& state) {
    SaveFile file;
    // The key is retained so it survives the drains inside the loop, and it is released after the
    // loop.
    __String* key = QVKeyedArchiver::getDefaultKey();
    key->retain();
    for (auto _ : state) {
        if (!quoveras::QVKeyedArchiver::archive(file.root, key, __String::create(file.path))) {
            state.SkipWithError("archive failed");
        }
        drainPool();
    }
    key->release();
    // The size of the file left by the last iteration.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(file.path));
}

void BM_LoadFullRecords(benchmark::State& state) {
    SaveFile file;
    // Written once before timing, so each iteration unarchives the same file.
    quoveras::QVKeyedArchiver::archive(file.root, QVKeyedArchiver::getDefaultKey(),
                                       __String::create(file.path));
    drainPool();
    for (auto _ : state) {
        bool ok = false;
        __Dictionary* root =
            QVKeyedArchiver::unarchive(QVKeyedArchiver::getDefaultKey(), __String::create(file.path), &ok);
        // A good load has exactly the five records fullSave built.
        if (!root || !ok || root->count() != 5) state.SkipWithError("unarchive failed");
        DictElement* element = nullptr;
        CCDICT_FOREACH(root, element) {
            // Each top-level value is treated as a coder and turned back into a record, which
            // exercises decode() on every field.
            benchmark::DoNotOptimize(ShapedRecord::decoded(static_cast<QVCoder*>(element->getObject())));
        }
        drainPool();
    }
}

// The in-memory part of a save: coding the records and writing the JSON text.
void BM_EncodeAndWriteJson(benchmark::State& state) {
    SaveFile file;
    size_t bytes = 0;
    for (auto _ : state) {
        // Encodes the tree into coder form, then writes it as JSON text; only the last iteration's
        // length is kept.
        __String* text = quoveras::QVJSON::create()->write(QVCoder::encodeDictionary(file.root));
        bytes = text->_string.size();
        drainPool();
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}

// The in-memory part of a load: parsing the JSON text and turning wrappers into coders.
void BM_ParseAndDecodeJson(benchmark::State& state) {
    SaveFile file;
    // Kept as a std::string copy, so the text outlives the pool drain that frees the __String.
    std::string text = quoveras::QVJSON::create()->write(QVCoder::encodeDictionary(file.root))->_string;
    drainPool();
    for (auto _ : state) {
        // The parsed root is taken as a dictionary, and decodeDictionary turns its wrappers back
        // into coders.
        auto* tree = static_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(text.c_str()));
        benchmark::DoNotOptimize(QVCoder::decodeDictionary(tree));
        drainPool();
    }
}

// One save as the game makes it at the end of a frame with a reward: the records owner writes a
// player with a game in progress and as many finished games as the argument (five, each on a full
// board, is more than the game ever writes), first checking that the file in place is its own. Wall
// time holds the waits for the disk.
void BM_SaveAfterAReward(benchmark::State& state) {
    SaveFile file;
    // The writable path is set before DataSource is first obtained.
    FileUtils::getInstance()->setWritablePath(file.dir);
    DataSource* data = DataSource::getInstance();
    QVGameUser* player = data->getGameUser();
    const int finished = static_cast<int>(state.range(0));
    // Runs finished + 1 times. Each pass makes a new current game, and all but the last go to the
    // history. With 5, the games have scores 41000 down to 26000, and the 26000 game stays
    // current.
    for (int i = 0; i <= finished; ++i) {
        QVGameData* game = QVGameData::create();
        game->setScore(41000 - 3000 * i);
        player->setCurrentGame(game);
        if (i < finished) player->saveCurrentGameToHistory();
    }
    drainPool();
    for (auto _ : state) {
        // Three more gold before each save, so every write carries changed data.
        player->addGold(3);
        if (!data->save()) state.SkipWithError("save failed");
        drainPool();
    }
    // The size of the file at DataSource's path after the last save.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(DataSource::getFilePath()));
    // Destroys the shared DataSource so the next run gets a new instance.
    DataSource::destroyInstance();
}

} // namespace

BENCHMARK(BM_SaveFullRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFullRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeAndWriteJson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndDecodeJson)->Unit(benchmark::kMicrosecond);
// Saves with an empty history and with five finished games.
BENCHMARK(BM_SaveAfterAReward)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
