/*
 * Checks that a game record comes back from its coder as it was saved, and what happens to cells
 * that are missing, extra or damaged. Each test gets a coder, either from the fixture's game
 * through savedAndLoaded or from JSON text through coderFromJson, then decodes a fresh QVGameData
 * from it and compares its fields, its board and the damage the coder noted under "game". The
 * fixture's board helpers (setBoard, picture, keyOrder, getStarAt) read the fixture's game, so
 * adopt has to swap the loaded record in before they can look at it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardFixture.h"
#include "RecordsSupport.h"

USING_NS_CC;

namespace {

// A fresh record restored from a coder, as the player's record does it.
QVGameData* loadedGame(quoveras::QVCoder* coder) {
    // decode runs on a freshly created record, so any key the coder lacks keeps the value the
    // record was made with; MissingKeysTakeTheirDefaults relies on this.
    auto* game = QVGameData::create();
    game->decode(coder);
    return game;
}

// One entry of a "Stars" dictionary: the quoted key, then the fields wrapped as a nested record,
// so starJson("0_0", fields) gives "0_0": followed by wrapped(fields).
std::string starJson(const std::string& key, const std::string& fields) {
    return "\"" + key + "\": " + wrapped(fields);
}

} // namespace

class SavedGameTest : public GameModelTest {
protected:
    // Makes the loaded record the fixture's game, so the board helpers look at it.
    void adopt(QVGameData* loaded) {
        // The retain comes before the release, so the fixture holds its own reference to the
        // loaded record before it gives up the one it held on the old game.
        loaded->retain();
        game->release();
        game = loaded;
    }
};

TEST_F(SavedGameTest, GameComesBackExactlyAsItWasLeft) {
    // Six calls move the game from stage 1 to stage 7, the value expected after the load.
    for (int stage = 1; stage < 7; ++stage)
        game->nextStage(1);
    setBoard({"1.........", "12........", "123.....45", "5432154321"});
    game->setScore(12000);
    // The begin score is taken at 12000 and the score then moves to 15340, so the two values
    // differ and a load that mixed them up would fail.
    game->saveStageBeginScore();
    game->setScore(15340);
    game->setStageCleared(true);
    game->setReplayOfRawScore(16000);
    game->setDidShowGiftBox(true);
    game->setDidShowMysteryBox(true);
    game->setPlayOnNum(2);
    game->setDidUseVideoPlayOn(true);
    game->setPlayingOn(true);

    QVGameData* loaded = loadedGame(savedAndLoaded(game));
    EXPECT_EQ(loaded->getStage(), 7);
    EXPECT_EQ(loaded->getScore(), 15340);
    EXPECT_EQ(loaded->getStageBeginScore(), 12000);
    EXPECT_FALSE(loaded->isGameOver());
    EXPECT_TRUE(loaded->isStageCleared());
    EXPECT_EQ(loaded->getReplayOfRawScore(), 16000);
    EXPECT_TRUE(loaded->getDidShowGiftBox());
    EXPECT_TRUE(loaded->getDidShowMysteryBox());
    EXPECT_EQ(loaded->getPlayOnNum(), 2);
    EXPECT_TRUE(loaded->getDidUseVideoPlayOn());
    EXPECT_FALSE(loaded->isPlayingOn()); // a play-on under way is not saved

    // Both are taken while the fixture still holds the original game, so the comparison after
    // adopt checks the loaded board cell by cell and in key order against the saved one.
    const std::vector<std::string> before = picture();
    const std::vector<std::string> order = keyOrder();
    adopt(loaded);
    EXPECT_EQ(picture(), before);
    EXPECT_EQ(keyOrder(), order);

    // Game over was false in the first save; this sets it to true to check the flag both ways.
    game->setGameOver(true);
    EXPECT_TRUE(loadedGame(savedAndLoaded(game))->isGameOver());
}

TEST_F(SavedGameTest, CellsAreStoredAsNestedRecordsUnderTheirKeys) {
    setBoard({"2", "."});
    quoveras::QVCoder* coder = savedAndLoaded(game);
    // Of the two rows only one cell holds a star, so "Stars" has exactly one entry, keyed by its
    // posX and posY.
    auto* stars = coder->decodeDictionaryForKey("Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->count(), 1u);
    auto* cell = dynamic_cast<quoveras::QVCoder*>(stars->objectForKey("0_1"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->decodeIntForKey("starValue"), 2);
    // The default of -1 keeps a missing coordinate from passing as 0.
    EXPECT_EQ(cell->decodeIntForKey("posX", -1), 0);
    EXPECT_EQ(cell->decodeIntForKey("posY", -1), 1);
}

TEST_F(SavedGameTest, MissingKeysTakeTheirDefaults) {
    // Only two keys are given; every other field must come back with its default.
    QVGameData* loaded = loadedGame(coderFromJson(R"({"score": 700, "IsGameOver": true})"));
    EXPECT_EQ(loaded->getStage(), 1);
    EXPECT_EQ(loaded->getScore(), 700);
    EXPECT_EQ(loaded->getStageBeginScore(), 0);
    EXPECT_TRUE(loaded->isGameOver());
    EXPECT_FALSE(loaded->isStageCleared());
    EXPECT_EQ(loaded->getReplayOfRawScore(), 0);
    EXPECT_FALSE(loaded->getDidShowGiftBox());
    EXPECT_FALSE(loaded->getDidShowMysteryBox());
    EXPECT_EQ(loaded->getPlayOnNum(), 0);
    EXPECT_FALSE(loaded->getDidUseVideoPlayOn());
    // Without a saved board the full board made at construction stays.
    EXPECT_EQ(loaded->getStars()->count(), 100u);
}

TEST_F(SavedGameTest, CatsGoUnderTheirOwnCellAndBadEntriesAreLeftOut) {
    // "0_0" and "1_1" both describe the cat at posX 4, posY 2; "9_9" has no starValue; "5_5" is a
    // plain object, not a wrapped record; "6_6" is a number.
    const std::string json = "{\"Stars\": {" + starJson("0_0", R"({"starValue": 3, "posX": 4, "posY": 2})") +
                             ", " + starJson("9_9", R"({"posX": 9, "posY": 9})") + ", " +
                             starJson("1_1", R"({"starValue": 5, "posX": 4, "posY": 2})") + ", " +
                             R"("5_5": {"starValue": 2, "posX": 5, "posY": 5}, "6_6": 7})" + "}";
    quoveras::QVCoder* coder = coderFromJson(json);
    adopt(loadedGame(coder));
    // The first cat for 4_2 is kept under its own cell key, the repeat is dropped, and the two
    // entries that are not records leave no cell.
    EXPECT_EQ(keyOrder(), (std::vector<std::string>{"4_2", "9_9"}));
    EXPECT_EQ(game->getStarAt(4, 2)->getStarValue(), 3);
    EXPECT_EQ(game->getStarAt(9, 9)->getStarValue(), 1); // a cat without a colour is colour 1
    // Damage is reported with its path under "game"; the mismatched key and the repeat are each
    // noted, as well as the two entries that are not records.
    EXPECT_EQ(coder->findDamage("game"),
              (std::vector<std::string>{R"("game/Stars/5_5" is not a record)",
                                        R"("game/Stars/6_6" is not a record)",
                                        R"("game/Stars/0_0" holds the cat of the cell 4_2)",
                                        R"("game/Stars/1_1" repeats the cell 4_2)"}));
}

// A board has a hundred cells: a saved board is read no further.
TEST_F(SavedGameTest, ASavedBoardIsReadUpToItsHundredCells) {
    std::string cells;
    // The first 100 entries fill every cell of the 10 by 10 board once (i = 23 gives the cell at x
    // 3, y 2); the 50 after them are keyed by their number, for example "123" at x 3, y 2, and
    // only add to the count.
    for (int i = 0; i < 150; ++i) {
        cells += i ? ", " : "";
        cells += starJson(i < 100 ? StarData::keyFor(i % 10, i / 10) : std::to_string(i),
                          R"({"starValue": 2, "posX": )" + std::to_string(i % 10) + R"(, "posY": )" +
                              std::to_string(i / 10 % 10) + "}");
    }
    quoveras::QVCoder* coder = coderFromJson("{\"Stars\": {" + cells + "}}");
    EXPECT_EQ(loadedGame(coder)->getStars()->count(), 100u);
    // Reading stops at the limit and the overflow is noted as one damage line, not one per extra
    // entry.
    EXPECT_EQ(coder->findDamage("game"),
              std::vector<std::string>{R"("game/Stars" holds more than 100 entries)"});
}

TEST_F(SavedGameTest, DamagedCellsAreDroppedOnLoad) {
    struct Case {
        const char* key;
        const char* fields;
        bool kept;
    };
    // A kept cell needs a starValue from 1 to 5 and both coordinates from 0 to 9; each dropped
    // case breaks one of these bounds by one step or more.
    const Case cases[] = {
        {"0_0", R"({"starValue": 1, "posX": 0, "posY": 0})", true},
        {"9_9", R"({"starValue": 5, "posX": 9, "posY": 9})", true},
        {"3_3", R"({"starValue": 0, "posX": 3, "posY": 3})", false},
        {"3_3", R"({"starValue": 6, "posX": 3, "posY": 3})", false},
        {"3_3", R"({"starValue": -2, "posX": 3, "posY": 3})", false},
        {"-1_3", R"({"starValue": 2, "posX": -1, "posY": 3})", false},
        {"10_3", R"({"starValue": 2, "posX": 10, "posY": 3})", false},
        {"3_-1", R"({"starValue": 2, "posX": 3, "posY": -1})", false},
        {"3_10", R"({"starValue": 2, "posX": 3, "posY": 10})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        quoveras::QVCoder* coder = coderFromJson("{\"Stars\": {" + starJson(c.key, c.fields) + "}}");
        QVGameData* loaded = loadedGame(coder);
        EXPECT_EQ(loaded->getStars()->count(), c.kept ? 1u : 0u);
        // A dropped cell is always noted as damage, and a kept one leaves no damage.
        EXPECT_EQ(coder->findDamage("game").empty(), c.kept);
    }
}

TEST_F(SavedGameTest, EmptySavedBoardLoadsEmpty) {
    // A saved empty board loads as empty, unlike a record with no "Stars" key at all, which keeps
    // the full board made at construction.
    setBoard({});
    QVGameData* loaded = loadedGame(savedAndLoaded(game));
    EXPECT_EQ(loaded->getStars()->count(), 0u);
    EXPECT_TRUE(loaded->hasNoMoveLeft());
}
