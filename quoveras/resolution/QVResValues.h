#pragma once

#include "cocos2d.h"

namespace quoveras {

// Layout values given once per device class in the pixels of the 768-wide art; each keeps the value
// of the running design family, in design units.
bool appliesToRunningDevice(int kind);

class QVResPoint : public cocos2d::Ref {
public:
    static QVResPoint* create();
    void setPoint(const cocos2d::Vec2& point, int kind);
    const cocos2d::Vec2& getPoint() const { return _point; }

private:
    cocos2d::Vec2 _point;
};

class QVResSize : public cocos2d::Ref {
public:
    static QVResSize* create();
    void setSize(const cocos2d::Size& size, int kind);
    const cocos2d::Size& getSize() const { return _size; }

private:
    cocos2d::Size _size = cocos2d::Size::ZERO;
};

} // namespace quoveras
