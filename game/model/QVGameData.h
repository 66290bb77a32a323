#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "game/difficulty/Difficulty.h"
#include "game/model/Board.h"
#include "game/model/EncryptValue.h"
#include "game/model/StarData.h"
#include "quoveras/coding/QVCoding.h"

// The game in progress: score, stage, flags and the 10x10 board, with the rules that score it.
// Plain computation on the record; nothing here draws. The board is kept as its saved form, a
// dictionary of cats by cell; the rules of play are those of its value (Board), whose answers the
// record applies to its cats.
class QVGameData : public quoveras::QVCoding {
public:
    static constexpr int kColumns = Board::kColumns;
    static constexpr int kRows = Board::kRows;
    static constexpr int kColors = Board::kColors;

    static QVGameData* create();
    QVGameData();

    static float getCellSize();

    // Saved form: the scalar fields with their true values, then the board as nested cell records.
    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;
    // The score a saved game holds, read without making the game.
    static int decodeScore(quoveras::QVCoder* coder);

    // Board: a dictionary of StarData keyed "column_row"; iteration follows insertion order.
    cocos2d::__Dictionary* getStars() const { return _stars; }
    StarData* getStarAt(int column, int row) const;
    StarData* getStarAt(Board::Cell cell) const;
    void removeStarForKey(const std::string& key);
    void setStarForKey(StarData* star, const std::string& key);
    void fillUniformBoard();

    // The board as a value, its cells in the dictionary's order.
    Board getBoard() const;
    // Apply what the board value answered, keeping each cat and the dictionary's order as the
    // value has it: the cats of the cells leave; each cat moves, leaving its cell and arriving
    // last at its new one; each pair of cats swaps as swapStars does; a cat takes its new colour.
    void removeCats(const std::vector<Board::Cell>& cells);
    void moveCats(const std::vector<Board::Move>& moves);
    void swapCats(const std::vector<Board::Swap>& swaps);
    void recolourCat(const Board::Recolour& recolour);

    int getScore() const { return _score.getValue(); }
    void setScore(int score) { _score.setValue(score); }
    void addScore(int delta);
    int getStage() const { return _stage.getValue(); }
    int getStageBeginScore() const { return _stageBeginScore.getValue(); }
    void saveStageBeginScore() { _stageBeginScore.setValue(getScore()); }
    bool isGameOver() const { return _isGameOver; }
    void setGameOver(bool over) { _isGameOver = over; }
    bool isStageCleared() const { return _isStageCleared; }
    void setStageCleared(bool cleared) { _isStageCleared = cleared; }
    float getCellSizeOfRecord() const { return _cellSize; }

    virtual int getReplayOfRawScore() const { return _replayOfRawScore; }
    virtual void setReplayOfRawScore(int score) { _replayOfRawScore = score; }
    virtual bool getDidShowGiftBox() const { return _didShowGiftBox; }
    virtual void setDidShowGiftBox(bool shown) { _didShowGiftBox = shown; }
    virtual bool getDidShowMysteryBox() const { return _didShowMysteryBox; }
    virtual void setDidShowMysteryBox(bool shown) { _didShowMysteryBox = shown; }
    virtual int getPlayOnNum() const { return _playOnNum; }
    virtual void setPlayOnNum(int count) { _playOnNum = count; }
    virtual bool isPlayingOn() const { return _playingOn; }
    virtual void setPlayingOn(bool playingOn) { _playingOn = playingOn; }
    virtual bool getDidUseVideoPlayOn() const { return _didUseVideoPlayOn; }
    virtual void setDidUseVideoPlayOn(bool used) { _didUseVideoPlayOn = used; }

    void addPlayOnNum(int delta);

    // Rules.
    static int getTargetScore(int stage);
    int getCurrentTargetScore() const { return getTargetScore(getStage()); }
    static int getScoreForStars(int count);
    static int getScoreForPropStars(int count);
    static int getStageEndBonus(int remaining);
    int getPlayOnBonusScore() const;
    int getPlayOnPrice() const;
    int getGameOverReward() const;
    bool hasNoMoveLeft() const;
    bool isEqual(const QVGameData* other) const;

    // Stage changes; tier is the player's difficulty tier.
    void nextStage(int tier);
    void replayStage(int tier);
    void restoreReplayScore();
    // Moves cats of one colour next to each other by swapping cells (the shuffle).
    void clusterSameColors();
    void swapStars(StarData* first, StarData* second);

    // Board generation.
    void generateBoard(int tier, int stage, int boost);
    void generateBoardWithParams(const StageParams& params, int stage);
    void fillRandomBoard(const StageParams& params);
    BoardStats evaluateBoard() const;
    static bool isBoardAcceptable(const BoardStats& stats, const StageParams& params, int stage);
    void createGuideBoard();

private:
    void replaceBoard();
    void putNewStar(int color, int column, int row);
    void decodeBoard(const std::vector<std::pair<std::string, quoveras::QVCoder*>>& savedStars);

    bool _isGameOver = false;
    bool _isStageCleared = false;
    EncryptValue<int> _score{0};
    EncryptValue<int> _stage{1};
    EncryptValue<int> _stageBeginScore{0};
    cocos2d::RefPtr<cocos2d::__Dictionary> _stars;
    float _cellSize = 0.0f;
    int _replayOfRawScore = 0;
    bool _didShowGiftBox = false;
    bool _didShowMysteryBox = false;
    int _playOnNum = 0;
    bool _playingOn = false;
    bool _didUseVideoPlayOn = false;
};
