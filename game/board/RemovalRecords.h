#pragma once

#include "cocos2d.h"

class StarSprite;

// One popped cat, handed to the play screen when it bursts.
class StarEliminateParam : public cocos2d::Ref {
public:
    static StarEliminateParam* create();

    void setStarSprite(StarSprite* sprite);
    StarSprite* getStarSprite() const { return _starSprite; }
    // The points shown for this cat.
    void setScore(int score) { _score = score; }
    int getScore() const { return _score; }

private:
    cocos2d::RefPtr<StarSprite> _starSprite;
    int _score = 0;
};

// One finished removal: how many cats went, which columns must fall, and where the score popup
// belongs.
class EliminateRowsAndNumber : public cocos2d::Ref {
public:
    static EliminateRowsAndNumber* create();

    void setNumber(int number) { _number = number; }
    int getNumber() const { return _number; }
    // QVNumber column numbers, each once; null when nothing has to fall.
    void setRows(cocos2d::__Array* rows);
    cocos2d::__Array* getRows() const { return _rows; }
    void setLastStar(StarSprite* sprite);
    StarSprite* getLastStar() const { return _lastStar; }
    virtual bool isByProp() const { return _byProp; }
    virtual void setByProp(bool byProp) { _byProp = byProp; }

private:
    int _number = 0;
    cocos2d::RefPtr<cocos2d::__Array> _rows;
    cocos2d::RefPtr<StarSprite> _lastStar;
    bool _byProp = false;
};
