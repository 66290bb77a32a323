#pragma once

#include "cocos2d.h"

namespace quoveras {

class QVCoder;

// A persistent record: writes its fields under fixed keys and reads each back with a default, so
// that a key missing from an older save yields the default.
class QVCoding : public cocos2d::Ref {
public:
    virtual void encode(QVCoder* coder) = 0;
    virtual void decode(QVCoder* coder) = 0;
};

} // namespace quoveras
