/*
 * Factories and setters for the two removal records. Their sprite, column array and last cat are
 * held in RefPtr fields, so each record keeps them alive for as long as it lives itself.
 */
#include "game/board/RemovalRecords.h"

#include "game/board/StarSprite.h"

USING_NS_CC;

StarEliminateParam* StarEliminateParam::create() {
    return createAutoreleased<StarEliminateParam>();
}

void StarEliminateParam::setStarSprite(StarSprite* sprite) {
    _starSprite = sprite;
}

EliminateRowsAndNumber* EliminateRowsAndNumber::create() {
    return createAutoreleased<EliminateRowsAndNumber>();
}

void EliminateRowsAndNumber::setRows(__Array* rows) {
    _rows = rows;
}

void EliminateRowsAndNumber::setLastStar(StarSprite* sprite) {
    _lastStar = sprite;
}
