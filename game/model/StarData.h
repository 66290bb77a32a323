/*
 * Declares the board cell type: a colour and a position with accessors, a key built from the
 * position, picture names, neighbour tests, and QVCoding persistence.
 */
#pragma once

#include <string>

#include "cocos2d.h"
#include "quoveras/coding/QVCoding.h"

// One cell of the board: a cat's colour (1 to 5, 0 for none), its column and its row.
class StarData : public quoveras::QVCoding {
public:
    static StarData* create();
    StarData() = default;
    StarData(int starValue, int posX, int posY) : _starValue(starValue), _posX(posX), _posY(posY) {}

    int getStarValue() const { return _starValue; }
    void setStarValue(int value) { _starValue = value; }
    int getPosX() const { return _posX; }
    void setPosX(int column) { _posX = column; }
    int getPosY() const { return _posY; }
    void setPosY(int row) { _posY = row; }

    // Board key of this cell, "column_row".
    std::string getKey() const { return keyFor(_posX, _posY); }
    // Static, so callers can build a cell's key from a position without making a StarData.
    static std::string keyFor(int column, int row);

    std::string getImageName() const;
    std::string getSelectedImageName() const;
    std::string getExplodeTextureName() const;

    bool isSameColor(const StarData* other) const;
    bool isNeighbour(const StarData* other) const;
    bool isSameColorNeighbour(const StarData* other) const;

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

private:
    // A default cell is colour 1 at column 0, row 0, not an empty cell.
    int _starValue = 1;
    int _posX = 0;
    int _posY = 0;
};
