#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/model/QVGameData.h"
#include "quoveras/resolution/QVResolutionHelper.h"

// A portrait phone frame so that records can be made without a screen.
inline void usePortraitFrame() {
    quoveras::QVResolutionHelper::setFrameSizeSource([] { return cocos2d::Size(768, 1280); });
    quoveras::QVResolutionHelper::destroyInstance();
}

inline void putStarAt(QVGameData* game, int color, int column, int row) {
    auto* star = StarData::create();
    star->setStarValue(color);
    star->setPosX(column);
    star->setPosY(row);
    game->setStarForKey(star, star->getKey());
}

// Calls put(colour, column, row) for each cat of a picture (top row first, '.' empty, '0'-'5'
// colours), column by column, each column from the bottom.
template <typename Put> void forEachPictureCat(const std::vector<std::string>& topDown, Put put) {
    const int rows = static_cast<int>(topDown.size());
    for (int column = 0; column < QVGameData::kColumns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const std::string& line = topDown[rows - 1 - row];
            if (column >= static_cast<int>(line.size()) || line[column] == '.') continue;
            put(line[column] - '0', column, row);
        }
    }
}

// Replaces the board by the cells of a picture, inserted in picture order.
inline void setBoardPicture(QVGameData* game, const std::vector<std::string>& topDown) {
    game->getStars()->removeAllObjects();
    forEachPictureCat(topDown,
                      [game](int colour, int column, int row) { putStarAt(game, colour, column, row); });
}

// The board value of a picture, its cats arriving in picture order.
inline Board boardOf(const std::vector<std::string>& topDown) {
    Board board;
    forEachPictureCat(topDown, [&board](int colour, int column, int row) {
        board.put({column, row}, colour);
    });
    return board;
}

// A board as a picture, top row first ('.' for an empty cell).
inline std::vector<std::string> pictureOf(const Board& board) {
    std::vector<std::string> lines;
    for (int row = Board::kRows - 1; row >= 0; --row) {
        std::string line;
        for (int column = 0; column < Board::kColumns; ++column) {
            const int colour = board.colourAt({column, row});
            line += colour != 0 ? static_cast<char>('0' + colour) : '.';
        }
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> boardPicture(const QVGameData* game) {
    return pictureOf(game->getBoard());
}

class GameModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        usePortraitFrame();
        game = QVGameData::create();
        game->retain();
    }
    void TearDown() override {
        game->release();
        cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    void setBoard(const std::vector<std::string>& topDown) { setBoardPicture(game, topDown); }

    void putStar(int color, int column, int row) { putStarAt(game, color, column, row); }

    std::vector<std::string> picture() const { return boardPicture(game); }

    // The board's keys in iteration order.
    std::vector<std::string> keyOrder() const {
        std::vector<std::string> keys;
        cocos2d::DictElement* element = nullptr;
        CCDICT_FOREACH(game->getStars(), element) {
            keys.emplace_back(element->getStrKey());
        }
        return keys;
    }

    static std::vector<std::string> columnMajorKeys() {
        std::vector<std::string> keys;
        for (int column = 0; column < QVGameData::kColumns; ++column) {
            for (int row = 0; row < QVGameData::kRows; ++row)
                keys.push_back(StarData::keyFor(column, row));
        }
        return keys;
    }

    QVGameData* game = nullptr;
};
