/*
 * Checks how a QVGameUser record is saved, loaded and repaired. It covers the defaults of every
 * field, a full round trip, lower bounds on gold and props, the five-game history ordered by
 * score, the one-time move of magic fish into the props, and the problems found in damaged or
 * oversized saves, which the coder reports through findDamage. Records are built from JSON with
 * coderFromJson and wrapped, saved and read back with savedAndLoaded, and inspected with numberAt.
 * Objects from create() are autoreleased; the fixture retains its own user and clears the current
 * pool in TearDown, so objects made during a test live until it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "RecordsSupport.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"

USING_NS_CC;

namespace {

// Decodes the coder into a fresh user; the result stays autoreleased.
QVGameUser* loadedUser(quoveras::QVCoder* coder) {
    auto* user = QVGameUser::create();
    user->decode(coder);
    return user;
}

// A game record with the given score and stage and no board.
QVGameData* gameWith(int score, int stage = 1, bool over = true) {
    auto* game = QVGameData::create();
    game->decode(coderFromJson("{\"score\": " + std::to_string(score) +
                               ", \"stage\": " + std::to_string(stage) +
                               ", \"IsGameOver\": " + (over ? "true" : "false") + ", \"Stars\": {}}"));
    return game;
}

// Encodes the record and writes it as JSON text, so two records compare by their whole saved form.
std::string textOf(quoveras::QVCoding* record) {
    return quoveras::QVJSON::create()->write(quoveras::QVCoder::encodeObject(record))->_string;
}

} // namespace

class PlayerRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        usePortraitFrame();
        user = QVGameUser::create();
        user->retain();
    }
    void TearDown() override {
        user->release();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }

    // Passes the games to the user in the order given.
    void setHistory(const std::vector<QVGameData*>& games) {
        auto* records = __Array::create();
        for (QVGameData* game : games)
            records->addObject(game);
        user->setHistoryRecords(records);
    }
    std::vector<int> historyScores() const {
        std::vector<int> scores;
        for (Ref* element : *user->getHistoryRecordArray())
            scores.push_back(static_cast<QVGameData*>(element)->getScore());
        return scores;
    }

    QVGameUser* user = nullptr;
};

// Fresh and missing values differ only in four keys: ReloadDataForiPhone, because loading runs the
// migration, and OldUser, DidGuideRoulette and DidGideGiftBox, which a loaded record sets to 1.
// DidGideGiftBox is the key as it is spelt in the save.
TEST_F(PlayerRecordTest, NewRecordAndMissingKeysGiveTheirDefaults) {
    struct Field {
        const char* key;
        double fresh;   // a new player
        double missing; // loaded from a record without the key
    };
    const Field fields[] = {
        {"GoldNumber", 0, 0},
        {"HighScore", 0, 0},
        {"MagicStarNumber", 3, 3},
        {"HighLevel", 0, 0},
        {"LeaderboardHighScore", 0, 0},
        {"ReloadDataForiPhone", 1, 0}, // the one-time migration ran during the load
        {"CurLevel", 1, 1},
        {"VideoAdCoolTimeOfDay", 0, 0},
        {"RouletteVideoAdsPlayCount", 0, 0},
        {"RouletteVideoAdsCoolTimes", 0, 0},
        {"ShopVideoAdsCount", 0, 0},
        {"ShopVideoAdsCoolTimes", 0, 0},
        {"DidGuideHistoryRecord", 0, 0},
        {"DidPlayOnGame", 0, 0},
        {"DidRewardsGoldOfNewUser", 0, 0},
        {"OldUser", 0, 1},
        {"OpenGiftBoxCount", 0, 0},
        {"VideoCountOfGiftBox", 0, 0},
        {"DidGuideRoulette", 0, 1},
        {"DidGideGiftBox", 0, 1},
        {"LevelForMysteryBox", 1, 1},
        {"DidGainMysteryBox", 1, 1},
        {"NeedCheckMysteryBox", 1, 1},
        {"DidGuideMysteryBox", 0, 0},
        {"DidPrivacyPolicyAccept", 0, 0},
        {"AssistLevel", 35, 35},
        {"DdaTier", 1, 1},
        {"ConsecutiveFailCount", 0, 0},
        {"ConsecutiveWinCount", 0, 0},
        {"StuckStage", 1, 1},
        {"StuckStageFailCount", 0, 0},
    };
    quoveras::QVCoder* fresh = savedAndLoaded(user);
    quoveras::QVCoder* missing = savedAndLoaded(loadedUser(coderFromJson("{}")));
    for (const auto& field : fields) {
        EXPECT_EQ(numberAt(fresh, field.key), field.fresh) << field.key;
        EXPECT_EQ(numberAt(missing, field.key), field.missing) << field.key;
    }
    for (quoveras::QVCoder* coder : {fresh, missing}) {
        // Besides the scalars only the history and the props; no game in progress, nothing unsaved.
        EXPECT_EQ(coder->getDictionary()->count(), std::size(fields) + 2);
        ASSERT_NE(coder->decodeArrayForKey("HistoryRecordArray"), nullptr);
        EXPECT_EQ(coder->decodeArrayForKey("HistoryRecordArray")->count(), 0);
        ASSERT_NE(coder->decodeDictionaryForKey("PropDic"), nullptr);
        EXPECT_EQ(coder->decodeDictionaryForKey("PropDic")->count(), 4u);
    }
    EXPECT_FALSE(user->isNewHighScore());
    EXPECT_EQ(user->getRouletteVideoAdsMaxCount(), 8);
    EXPECT_EQ(user->getCurrentGame(), nullptr);
}

// The clock is fixed so the timed fields set below have one value in both records.
TEST_F(PlayerRecordTest, EveryFieldSurvivesTheSaveFile) {
    FixedClock clock(1781000000);
    user->decode(coderFromJson("{}")); // past the one-time migration, as every saved record is
    user->addGold(1234);
    user->setHighScore(56789);
    user->setHighLevel(12);
    user->setCurLevel(9);
    user->scheduleNextDailyReset();
    user->addRouletteVideoPlayCount(2);
    user->startRouletteVideoCoolTime();
    user->addShopVideoCount(3);
    user->startShopVideoCoolTime();
    user->setDidGuideHistoryRecord(true);
    user->setDidPlayOnGame(true);
    user->setDidRewardsGoldOfNewUser(true);
    user->setOpenGiftBoxCount(4);
    user->setVideoCountOfGiftBox(2);
    user->setDidGuideRoulette(false);
    user->setDidGuideGiftBox(false);
    user->setLevelForMysteryBox(10);
    user->setDidGainMysteryBox(false);
    user->setNeedCheckMysteryBox(false);
    user->setDidGuideMysteryBox(true);
    user->setDidPrivacyPolicyAccept(true);
    user->setAssistLevel(61);
    user->setDdaTier(2);
    user->setConsecutiveFailCount(1);
    user->setConsecutiveWinCount(2);
    user->setStuckStage(8);
    user->setStuckStageFailCount(3);
    user->addPropCount(kPropRocket, 5);
    user->getPropData(kPropBomb)->setPropState(PropData::kUnlocked);
    user->getPropData(kPropBomb)->setDidShowUnlock(true);
    user->getPropData(kPropShuffle)->setPropDidGuide(true);
    QVGameData* inProgress = gameWith(4100, 3, false);
    setHistory({gameWith(9000, 6), inProgress, gameWith(800, 2)});
    user->setCurrentGame(inProgress);

    // Equal JSON text for the original and the reloaded record shows that every field came
    // through. The rocket count is the starting 3 plus the 5 added.
    QVGameUser* reloaded = loadedUser(savedAndLoaded(user));
    EXPECT_EQ(textOf(reloaded), textOf(user));
    EXPECT_EQ(reloaded->getGold(), 1234);
    EXPECT_EQ(reloaded->getPropCount(kPropRocket), 8);
    EXPECT_EQ(reloaded->getHistoryRecordArray()->count(), 3);
    // The game in progress is found again in the history, as one object.
    ASSERT_NE(reloaded->getCurrentGame(), nullptr);
    EXPECT_EQ(reloaded->getCurrentGame()->getScore(), 4100);
    EXPECT_TRUE(reloaded->getHistoryRecordArray()->containsObject(reloaded->getCurrentGame()));
}

// Gold is clamped at each change and no debt is kept: 30 − 50 gives 0, and adding 25 then gives
// 25, not 5.
TEST_F(PlayerRecordTest, GoldPropsAndHighestStageNeverGoBelowZero) {
    user->addGold(30);
    user->addGold(-50);
    EXPECT_EQ(user->getGold(), 0);
    user->addGold(25);
    EXPECT_EQ(user->getGold(), 25);
    user->setHighLevel(-3);
    EXPECT_EQ(user->getHighLevel(), 0);

    for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
        ASSERT_NE(user->getPropData(propId), nullptr);
        EXPECT_EQ(user->getPropCount(propId), 3) << propId;
        EXPECT_EQ(user->getPropData(propId)->getPropState(), PropData::kLocked) << propId;
        EXPECT_EQ(user->getPropData(propId)->getPropID(), propId);
    }
    // From the starting 3, taking 1 leaves 2, and taking 5 more stops at 0.
    user->addPropCount(kPropShuffle, -1);
    user->addPropCount(kPropShuffle, -5);
    EXPECT_EQ(user->getPropCount(kPropShuffle), 0);
    user->getPropData(kPropBomb)->setPropCount(-4);
    EXPECT_EQ(user->getPropCount(kPropBomb), 0);

    // An id without a record reads 0 and ignores changes.
    user->addPropCount(7, 5);
    EXPECT_EQ(user->getPropData(7), nullptr);
    EXPECT_EQ(user->getPropCount(7), 0);
}

// The history holds at most five games in descending score order. A game scoring below all five is
// closed but left out. 1200 enters at the front and pushes 100 out.
TEST_F(PlayerRecordTest, FinishedGamesKeepTheFiveBestScores) {
    setHistory({gameWith(900), gameWith(700), gameWith(500), gameWith(300), gameWith(100)});

    QVGameData* low = gameWith(50, 1, false);
    user->setCurrentGame(low);
    user->saveCurrentGameToHistory();
    EXPECT_EQ(historyScores(), (std::vector<int>{900, 700, 500, 300, 100}));
    EXPECT_TRUE(low->isGameOver());
    EXPECT_FALSE(user->isCurrentGameInHistory());

    user->setCurrentGame(gameWith(1200, 1, false));
    user->saveCurrentGameToHistory();
    EXPECT_EQ(historyScores(), (std::vector<int>{1200, 900, 700, 500, 300}));
    EXPECT_TRUE(user->isCurrentGameInHistory());

    // An equal score stays behind the older game.
    QVGameData* tie = gameWith(700, 1, false);
    user->setCurrentGame(tie);
    user->saveCurrentGameToHistory();
    EXPECT_EQ(historyScores(), (std::vector<int>{1200, 900, 700, 700, 500}));
    EXPECT_EQ(user->getHistoryRecordArray()->getObjectAtIndex(3), tie);
    EXPECT_EQ(user->getHistoryRecordArray()->capacity(), QVGameUser::kHistoryCapacity);
}

// A game that scored 0 is neither closed nor stored, and the history array stays the same object.
TEST_F(PlayerRecordTest, SavingIntoTheHistoryOnlyWhatScored) {
    setHistory({gameWith(900), gameWith(400)});
    __Array* before = user->getHistoryRecordArray();

    QVGameData* empty = gameWith(0, 1, false);
    user->setCurrentGame(empty);
    user->saveCurrentGameToHistory();
    EXPECT_FALSE(empty->isGameOver());
    EXPECT_EQ(user->getHistoryRecordArray(), before);
    EXPECT_TRUE(user->isCurrentGameInHistory()); // nothing to store

    // A game already there keeps its place and is closed.
    QVGameData* recorded = static_cast<QVGameData*>(before->getObjectAtIndex(1));
    recorded->setGameOver(false);
    recorded->setScore(2000);
    user->setCurrentGame(recorded);
    user->saveCurrentGameToHistory();
    EXPECT_EQ(user->getHistoryRecordArray(), before);
    EXPECT_EQ(historyScores(), (std::vector<int>{900, 2000}));
    EXPECT_TRUE(recorded->isGameOver());

    // A replayed game enters with the best score it reached.
    QVGameData* replayed = gameWith(100, 1, false);
    replayed->setReplayOfRawScore(1500);
    user->setCurrentGame(replayed);
    user->saveCurrentGameToHistory();
    EXPECT_EQ(historyScores(), (std::vector<int>{2000, 1500, 900}));

    // Without a current game, or without a history, the current game counts as in the history.
    // Saving then creates no array, and setting null records leaves the history null.
    user->setCurrentGame(nullptr);
    EXPECT_TRUE(user->isCurrentGameInHistory());
    user->setCurrentGame(gameWith(300));
    user->setHistoryRecordArray(nullptr);
    EXPECT_TRUE(user->isCurrentGameInHistory());
    user->saveCurrentGameToHistory();
    EXPECT_EQ(user->getHistoryRecordArray(), nullptr);
    user->setHistoryRecords(nullptr);
    EXPECT_EQ(user->getHistoryRecordArray(), nullptr);
}

// Every recorded game except the current one is closed, whatever its place in the history.
TEST_F(PlayerRecordTest, ClosingTheOtherRecordedGames) {
    QVGameData* challenged = gameWith(600, 4, false);
    setHistory({gameWith(900, 5, false), challenged, gameWith(300, 2, false)});
    user->setCurrentGame(challenged);
    user->closeOtherHistoryGames();
    std::vector<bool> over;
    for (Ref* element : *user->getHistoryRecordArray())
        over.push_back(static_cast<QVGameData*>(element)->isGameOver());
    EXPECT_EQ(over, (std::vector<bool>{true, false, true}));
}

// An old save gets the migration: its magic star count becomes the magic fish prop, unlocked,
// shown and guided, and the guide flags come from GuideData. The other props keep their defaults,
// and the saved record marks the migration as done with 0.
TEST_F(PlayerRecordTest, OldRecordsMoveTheirMagicFishIntoTheProps) {
    const std::string guide = wrapped(R"({"DidGuideHistoryRecord": true, "DidPlayOnGame": true})");
    QVGameUser* migrated = loadedUser(coderFromJson(R"({"MagicStarNumber": 7, "GuideData": )" + guide + "}"));
    PropData* magicFish = migrated->getPropData(kPropMagicFish);
    EXPECT_EQ(magicFish->getPropCount(), 7);
    EXPECT_EQ(magicFish->getPropState(), PropData::kUnlocked);
    EXPECT_TRUE(magicFish->getDidShowUnlock());
    EXPECT_TRUE(magicFish->getPropDidGuide());
    EXPECT_EQ(migrated->getPropCount(kPropShuffle), 3);
    EXPECT_EQ(migrated->getPropData(kPropShuffle)->getPropState(), PropData::kLocked);
    EXPECT_TRUE(migrated->getDidGuideHistoryRecord());
    EXPECT_TRUE(migrated->getDidPlayOnGame());
    EXPECT_EQ(numberAt(savedAndLoaded(migrated), "ReloadDataForiPhone"), 0);

    // Once done, never again; and saved props replace the migrated ones.
    QVGameUser* done = loadedUser(
        coderFromJson(R"({"ReloadDataForiPhone": false, "MagicStarNumber": 7, "GuideData": )" + guide + "}"));
    EXPECT_EQ(done->getPropCount(kPropMagicFish), 3);
    EXPECT_FALSE(done->getDidGuideHistoryRecord());
    const std::string props = R"({"Prop1": )" + wrapped(R"({"PropID": 1, "PropCount": 2})") + "}";
    QVGameUser* withProps = loadedUser(
        coderFromJson(R"({"MagicStarNumber": 7, "PropDic": )" + props + R"(, "GuideData": )" + guide + "}"));
    EXPECT_EQ(withProps->getPropCount(kPropMagicFish), 2);
    EXPECT_EQ(withProps->getPropData(kPropMagicFish)->getPropState(), PropData::kLocked);
    EXPECT_EQ(withProps->getPropCount(kPropShuffle), 3);
    EXPECT_EQ(withProps->getPropData(kPropShuffle)->getPropState(), PropData::kLocked);
}

// Each saved prop goes under its own id with its defaults; a prop that cannot be read is damage,
// and every prop the save does not give keeps the one held, so a purchase always finds its prop.
TEST_F(PlayerRecordTest, TheFourPropsAreThereAfterEveryLoad) {
    // Each saved prop's count is ten times its id, so a count of 3 shows a prop that kept its
    // default rather than a saved value.
    auto prop = [](int id) {
        return wrapped(R"({"PropID": )" + std::to_string(id) + R"(, "PropCount": )" +
                       std::to_string(id * 10) + "}");
    };
    const std::string props[] = {prop(1), prop(2), prop(3), prop(4)};
    // Props 1, 2 and 4 as saved, with the given third entry and more.
    auto propDic = [&](const std::string& third, const std::string& more = "") {
        return R"({"PropDic": {"Prop1": )" + props[0] + R"(, "Prop2": )" + props[1] + ", " + third +
               R"(, "Prop4": )" + props[3] + more + "}}";
    };
    struct Case {
        std::string fields;
        std::vector<int> counts;
        std::vector<std::string> damage;
    };
    // The cases cover, in order: no PropDic, a complete one, props under each other's keys, an
    // array instead of a dictionary, a number as a prop, an unknown id, a repeated id, and a fifth
    // entry. Each prop goes by its PropID, not by its key, and every problem is reported under its
    // path.
    const Case cases[] = {
        {"{}", {3, 3, 3, 3}, {}},
        {propDic(R"("Prop3": )" + props[2]), {10, 20, 30, 40}, {}},
        {R"({"PropDic": {"Prop1": )" + props[0] + R"(, "Prop2": )" + props[1] + R"(, "Prop3": )" + props[3] +
             R"(, "Prop4": )" + props[2] + "}}",
         {10, 20, 30, 40},
         {R"("user/PropDic/Prop3" holds the prop 4)", R"("user/PropDic/Prop4" holds the prop 3)"}},
        {R"({"PropDic": [)" + props[0] + "]}", {3, 3, 3, 3}, {R"("user/PropDic" is not a dictionary)"}},
        {propDic(R"("Prop3": 5)"),
         {10, 20, 3, 40},
         {R"("user/PropDic/Prop3" is not a record)", R"("user/PropDic" lacks the prop 3)"}},
        {propDic(R"("Prop3": )" + prop(7)),
         {10, 20, 3, 40},
         {R"("user/PropDic" lacks the prop 3)", R"("user/PropDic/Prop3/PropID" is not a prop)"}},
        {propDic(R"("Prop3": )" + prop(2)),
         {10, 20, 3, 40},
         {R"("user/PropDic" lacks the prop 3)", R"("user/PropDic/Prop3" repeats the prop 2)"}},
        {propDic(R"("Prop3": )" + props[2], R"(, "Prop5": )" + props[3]),
         {10, 20, 30, 40},
         {R"("user/PropDic" holds more than 4 entries)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        quoveras::QVCoder* coder = coderFromJson(c.fields);
        QVGameUser* loaded = loadedUser(coder);
        EXPECT_EQ(coder->findDamage("user"), c.damage);
        EXPECT_EQ(loaded->getPropDic()->count(), 4u);
        for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
            ASSERT_NE(loaded->getPropData(propId), nullptr) << propId;
            EXPECT_EQ(loaded->getPropData(propId)->getPropID(), propId);
            // Adding one and reading it back shows that each prop is the live record kept in the
            // dictionary.
            loaded->addPropCount(propId, 1);
            EXPECT_EQ(loaded->getPropCount(propId), c.counts[propId - kFirstPropId] + 1) << propId;
        }
    }
}

// A history game not over replaces the saved currentGame, and the last such game wins; the 42 is
// not a game and is dropped, which leaves 3. HighLevel 0 comes back as 9 here.
TEST_F(PlayerRecordTest, HistoryGameNotOverIsTheGameInProgress) {
    const std::string json = R"({"HighLevel": 0, "currentGame": )" + wrapped(R"({"score": 10, "stage": 2})") +
                             R"(, "HistoryRecordArray": [)" +
                             wrapped(R"({"score": 900, "stage": 6, "IsGameOver": true})") + ", " +
                             wrapped(R"({"score": 700, "stage": 9, "IsGameOver": false})") + ", 42, " +
                             wrapped(R"({"score": 500, "stage": 4, "IsGameOver": false})") + "]}";
    QVGameUser* loaded = loadedUser(coderFromJson(json));
    ASSERT_EQ(loaded->getHistoryRecordArray()->count(), 3);
    // Of several games not over the last one wins.
    EXPECT_EQ(loaded->getCurrentGame(), loaded->getHistoryRecordArray()->getObjectAtIndex(2));
    EXPECT_EQ(loaded->getHighLevel(), 9);

    // A saved HighLevel of 3 is kept against a history game of stage 9 that has no IsGameOver key.
    QVGameUser* keepsItsLevel = loadedUser(coderFromJson(R"({"HighLevel": 3, "HistoryRecordArray": [)" +
                                                         wrapped(R"({"score": 700, "stage": 9})") + "]}"));
    EXPECT_EQ(keepsItsLevel->getHighLevel(), 3);

    // The JSON is cut before the history, so with no history the saved currentGame is used.
    QVGameUser* onlyCurrent =
        loadedUser(coderFromJson(json.substr(0, json.find(", \"HistoryRecordArray\"")) + "}"));
    ASSERT_NE(onlyCurrent->getCurrentGame(), nullptr);
    EXPECT_EQ(onlyCurrent->getCurrentGame()->getStage(), 2);
}

// An entry of the history is a finished game: only one that says plainly that it is not over takes
// the place of the game in progress; one whose flag cannot be read is over.
TEST_F(PlayerRecordTest, AHistoryGameIsInProgressOnlyWhenItSaysSo) {
    // Only an explicit false makes the history game current at stage 9. A true, missing or
    // misspelt key, or a value that is not a boolean, leaves it over and keeps the saved current
    // game at stage 2; only a bad type or a misspelt key is reported.
    const struct Case {
        const char* flag; // the history game's fields besides score and stage
        int currentStage;
        std::vector<std::string> damage;
    } cases[] = {
        {R"("IsGameOver": false)", 9, {}},
        {R"("IsGameOver": true)", 2, {}},
        {R"("Stars": {})", 2, {}},
        {R"("IsGameOver": "no")", 2, {R"("user/HistoryRecordArray/0/IsGameOver" is not a boolean)"}},
        {R"("IsGameOver": 0)", 2, {R"("user/HistoryRecordArray/0/IsGameOver" is not a boolean)"}},
        {R"("IsGameOvfr": false)",
         2,
         {R"("user/HistoryRecordArray/0/IsGameOvfr" is unknown where a known key is missing)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        quoveras::QVCoder* coder = coderFromJson(
            R"({"currentGame": )" + wrapped(R"({"score": 10, "stage": 2})") + R"(, "HistoryRecordArray": [)" +
            wrapped(R"({"score": 700, "stage": 9, )" + std::string(c.flag) + "}") + "]}");
        QVGameUser* loaded = loadedUser(coder);
        ASSERT_NE(loaded->getCurrentGame(), nullptr);
        EXPECT_EQ(loaded->getCurrentGame()->getStage(), c.currentStage);
        auto* recorded = static_cast<QVGameData*>(loaded->getHistoryRecordArray()->getObjectAtIndex(0));
        EXPECT_EQ(recorded->isGameOver(), c.currentStage != 9)
            << "a game of the history not in progress is over";
        EXPECT_EQ(coder->findDamage("user"), c.damage);
    }
}

// Of more saved games than the history holds, it keeps the ones its own order keeps: the best
// scores, and of equal scores the earlier game. The rest is damage, and never made into games; but
// the game in progress is looked for among them all, so a low score does not lose it.
TEST_F(PlayerRecordTest, AHistoryOfTooManyGamesKeepsItsBestFive) {
    // Scores 5, 9, 9, 1, 7, 3, 9 go to stages 1 to 7, and only stage 4, with score 1, is not over.
    // The kept five are the three 9s in saved order (stages 2, 3, 7), then 7 (stage 5) and 5
    // (stage 1). Stage 4 is outside them yet still becomes the current game, and saving writes
    // five games.
    std::string games;
    const int scores[] = {5, 9, 9, 1, 7, 3, 9};
    for (size_t i = 0; i < std::size(scores); ++i) {
        games += i ? ", " : "";
        games += wrapped(R"({"IsGameOver": )" + std::string(i == 3 ? "false" : "true") + R"(, "score": )" +
                         std::to_string(scores[i]) + R"(, "stage": )" + std::to_string(i + 1) + "}");
    }
    quoveras::QVCoder* coder = coderFromJson(R"({"HistoryRecordArray": [)" + games + "]}");
    QVGameUser* loaded = loadedUser(coder);
    std::vector<int> stages;
    for (Ref* element : *loaded->getHistoryRecordArray())
        stages.push_back(static_cast<QVGameData*>(element)->getStage());
    EXPECT_EQ(stages, (std::vector<int>{2, 3, 7, 5, 1}));
    ASSERT_NE(loaded->getCurrentGame(), nullptr);
    EXPECT_EQ(loaded->getCurrentGame()->getStage(), 4);
    EXPECT_FALSE(loaded->getCurrentGame()->isGameOver());
    EXPECT_EQ(coder->findDamage("user"),
              std::vector<std::string>{R"("user/HistoryRecordArray" holds 7 games, more than 5)"});
    EXPECT_EQ(savedAndLoaded(loaded)->decodeArrayForKey("HistoryRecordArray")->count(), 5);
}

// A flag that was not read (damaged, missing, or under a renamed key) stands as the rest of the
// record says, never so that it pays again: the welcome gift is not given again to a player who has
// played, the first challenge is not free again for a player with a history. A new player's record
// keeps both to give.
TEST_F(PlayerRecordTest, AFlagNotReadDoesNotPayAgain) {
    // A flag that is unreadable, missing or under a misspelt key is taken as set when the rest of
    // the record shows play: the gift when there is gold, a high score or a history, and the
    // challenge guide when there is a history. A flag read as false stands, and with no such signs
    // both stay false.
    const std::string history =
        R"("HistoryRecordArray": [)" + wrapped(R"({"score": 700, "IsGameOver": true})") + "]";
    const struct Case {
        std::string fields;
        bool giftTaken;
        bool challengeGuided;
    } cases[] = {
        {R"("DidRewardsGoldOfNewUser": "x", )" + history, true, true},
        {R"("DidRewardsGoldOfNewUser": 1, "GoldNumber": 50)", true, false},
        {R"("DidRewardsGoldOfNewUser": 1, "HighScore": 50)", true, false},
        {R"("DidRewardsGoldOfNewUser": 1)", false, false},
        {R"("DidGuideHistoryRecord": 2, "DidRewardsGoldOfNewUser": false, )" + history, false, true},
        {R"("DidGuideHistoryRecord": 2, "GoldNumber": 50)", true, false},
        {R"("GoldNumber": 777, "DidGuideHistoryRecord": false)", true, false},
        {R"("DidRewardsGoldOfNewUsr": true, "GoldNumber": 777, "DidGuideHistoryRecord": false)", true, false},
        {R"("DidRewardsGoldOfNewUser": true, "DidGuideHistoryRec": true, )" + history, true, true},
        {history, true, true},
        {R"("DidRewardsGoldOfNewUser": false, "DidGuideHistoryRecord": false, )" + history, false, false},
        {R"("OldUser": false)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        QVGameUser* loaded = loadedUser(coderFromJson("{" + c.fields + "}"));
        EXPECT_EQ(loaded->getDidRewardsGoldOfNewUser(), c.giftTaken);
        EXPECT_EQ(loaded->getDidGuideHistoryRecord(), c.challengeGuided);
    }
}

// After the reload the record reports its current game as already in the history, so a second save
// leaves the count at 3.
TEST_F(PlayerRecordTest, FinishedGameReloadedIsNotStoredTwice) {
    setHistory({gameWith(900), gameWith(400)});
    user->setCurrentGame(gameWith(650, 3, false));
    user->saveCurrentGameToHistory();
    ASSERT_EQ(historyScores(), (std::vector<int>{900, 650, 400}));

    QVGameUser* reloaded = loadedUser(savedAndLoaded(user));
    EXPECT_TRUE(reloaded->isCurrentGameInHistory());
    reloaded->saveCurrentGameToHistory();
    EXPECT_EQ(reloaded->getHistoryRecordArray()->count(), 3);
}

// On load the assist level is clamped to 0..100, and the tier is recomputed one step from the
// saved value: 150 becomes 100 and tier 1 rises to 2, −5 becomes 0 and tier 2 falls to 1, and 50
// takes tier 3 down to 2 because 50 is below 60.
TEST_F(PlayerRecordTest, SkillScoreIsClampedAndTheTierFollowsOnLoad) {
    struct Case {
        int assist, tier, expectedAssist, expectedTier;
    };
    const Case cases[] = {{150, 1, 100, 2}, {-5, 2, 0, 1}, {50, 3, 50, 2}, {35, 1, 35, 1}};
    for (const auto& c : cases) {
        QVGameUser* loaded = loadedUser(coderFromJson("{\"AssistLevel\": " + std::to_string(c.assist) +
                                                      ", \"DdaTier\": " + std::to_string(c.tier) + "}"));
        EXPECT_EQ(loaded->getAssistLevel(), c.expectedAssist) << c.assist;
        EXPECT_EQ(loaded->getDdaTier(), c.expectedTier) << c.assist;
    }
}
