/*
 * Helpers for one board cell: its dictionary key, picture names picked by colour, colour and
 * adjacency tests, and reading and writing its three numbers.
 */
#include "game/model/StarData.h"

#include <charconv>
#include <cstdlib>

#include "quoveras/coding/QVCoder.h"

namespace {
const char* const kStarValueKey = "starValue";
const char* const kPosXKey = "posX";
const char* const kPosYKey = "posY";
} // namespace

StarData* StarData::create() {
    return cocos2d::createAutoreleased<StarData>();
}

// Built without printf: the end test and the generator make these keys for every cell they look at.
std::string StarData::keyFor(int column, int row) {
    // Each number gets at most 11 characters, the length of the most negative int, so the 23-byte
    // buffer holds both numbers plus the underscore; keyFor(3, 12) gives "3_12".
    constexpr int kIntDigits = 11; // "-2147483648"
    char text[2 * kIntDigits + 1];
    char* end = std::to_chars(text, text + kIntDigits, column).ptr;
    *end++ = '_';
    end = std::to_chars(end, end + kIntDigits, row).ptr;
    return std::string(text, end);
}

std::string StarData::getImageName() const {
    // Colour 3 gives "Game/Cat3.png".
    return "Game/Cat" + std::to_string(_starValue) + ".png";
}

std::string StarData::getSelectedImageName() const {
    return "Game/CatOn" + std::to_string(_starValue) + ".png";
}

std::string StarData::getExplodeTextureName() const {
    return "Game/Explode" + std::to_string(_starValue) + ".pvr.ccz";
}

bool StarData::isSameColor(const StarData* other) const {
    // A colour of 0 on the other cell never matches, so empty cells never join a group.
    return other && other->_starValue != 0 && other->_starValue == _starValue;
}

bool StarData::isNeighbour(const StarData* other) const {
    if (!other) return false;
    const int columnGap = std::abs(other->_posX - _posX);
    const int rowGap = std::abs(other->_posY - _posY);
    // Only cells one step away in a row or column count; diagonal cells and the cell itself do
    // not.
    return (columnGap == 1 && rowGap == 0) || (rowGap == 1 && columnGap == 0);
}

bool StarData::isSameColorNeighbour(const StarData* other) const {
    return isSameColor(other) && isNeighbour(other);
}

void StarData::encode(quoveras::QVCoder* coder) {
    if (!coder) return;
    coder->encodeIntForKey(_starValue, kStarValueKey);
    coder->encodeIntForKey(_posX, kPosXKey);
    coder->encodeIntForKey(_posY, kPosYKey);
}

void StarData::decode(quoveras::QVCoder* coder) {
    if (!coder) return;
    // Values are read without a range. A missing colour gives 1 and a missing position gives 0;
    // QVGameData checks the result with isPlayableCell.
    _starValue = coder->decodeIntForKey(kStarValueKey, 1);
    _posX = coder->decodeIntForKey(kPosXKey, 0);
    _posY = coder->decodeIntForKey(kPosYKey, 0);
}
