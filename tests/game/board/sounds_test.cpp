/*
 * Runs each board action on the same two-row board with effect sounds on, and compares the effect
 * files played, in order, with each case's list. SetUp routes GameSound's effect listener into
 * heard, and TearDown unhooks it before the base fixture tears down, so no listener outlives the
 * test.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/board/board_fixture.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundEffects.h"

USING_NS_CC;

namespace {

// The board with effects switched on, every sound it plays written down in order.
class BoardSounds : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        settings()->setEffectSoundOn(true);
        GameSound::setEffectListener([this](const std::string& file) { heard.push_back(file); });
    }
    void TearDown() override {
        GameSound::setEffectListener(nullptr);
        BoardTest::TearDown();
    }

    std::vector<std::string> heard;
};

std::string effect(int effectId) {
    return GameSound::getEffectFile(effectId);
}

// The name of the k-th pop effect file; a popped pair plays the first and then the second.
std::string pop(int k) {
    return "Sound/EliminateEffect" + std::to_string(k) + ".mp3";
}

// The top row "1133" holds two pairs; the bottom row "2424" holds only lone cats.
const std::vector<std::string> kTwoPairs = {"1133", //
                                            "2424"};

TEST_F(BoardSounds, EachBoardActionPlaysItsOwnSounds) {
    struct Case {
        const char* action;
        std::function<void()> act;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"touching a lone cat", [this] { touchCell(0, 0); }, {}},
        {"selecting a pair", [this] { touchCell(0, 1); }, {effect(kSoundSelectStar)}},
        {"popping a pair",
         [this] {
             touchCell(0, 1);
             touchCell(0, 1);
         },
         {effect(kSoundSelectStar), pop(1), pop(2)}},
        {"recolouring a cat with the magic fish",
         [this] { board->changeStarColor(Vec2(0, 0), 3, false); },
         {effect(kSoundReplace)}},
        {"shuffling",
         [this] {
             board->beginAction();
             board->shuffleStars();
         },
         {effect(kSoundPropShuffle)}},
        // The play screen plays the sounds of these two props.
        {"a rocket", [this] { board->clearColumn(1); }, {}},
        {"a bomb", [this] { board->bombAround(1, 1); }, {}},
        {"clearing the board", [this] { board->removeAllStars(); }, {pop(1)}},
        {"dropping the cats in, one fall sound per row",
         [this] { board->playEnterAnimation(); },
         {effect(kSoundFall), effect(kSoundFall)}},
    };
    for (const Case& c : cases) {
        if (board) board->removeFromParent();
        showBoard(kTwoPairs);
        // Cleared after showBoard, so only the action's own sounds are compared.
        heard.clear();
        c.act();
        // 2.5 s lets each case's animation finish.
        runFor(2.5);
        EXPECT_EQ(heard, c.sounds) << c.action;
    }
}

} // namespace
