#pragma once

#include "cocos2d.h"

namespace quoveras {

// The JSON null; recognised by its class, any number of instances may exist.
class QVNull : public cocos2d::Ref {
public:
    static QVNull* create() {
        auto* null = new QVNull();
        null->autorelease();
        return null;
    }

private:
    QVNull() = default;
};

} // namespace quoveras
