#include "game/board/RemovalRecords.h"

#include "game/board/StarSprite.h"

USING_NS_CC;

namespace {

// Retains the new object, releases the old one; nothing when they are the same.
template <typename T> void replaceRetained(T*& field, T* value) {
    if (field == value) return;
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(field);
    field = value;
}

} // namespace

StarEliminateParam* StarEliminateParam::create() {
    return createAutoreleased<StarEliminateParam>();
}

StarEliminateParam::~StarEliminateParam() {
    CC_SAFE_RELEASE(_starSprite);
}

void StarEliminateParam::setStarSprite(StarSprite* sprite) {
    replaceRetained(_starSprite, sprite);
}

EliminateRowsAndNumber* EliminateRowsAndNumber::create() {
    return createAutoreleased<EliminateRowsAndNumber>();
}

EliminateRowsAndNumber::~EliminateRowsAndNumber() {
    CC_SAFE_RELEASE(_rows);
    CC_SAFE_RELEASE(_lastStar);
}

void EliminateRowsAndNumber::setRows(__Array* rows) {
    replaceRetained(_rows, rows);
}

void EliminateRowsAndNumber::setLastStar(StarSprite* sprite) {
    replaceRetained(_lastStar, sprite);
}
