#pragma once

#include "cocos2d.h"
#include "quoveras/json/QVNumber.h"

namespace quoveras {

// A number given once per device class in art pixels; reads the running design family's value in
// design units, 0 when none was given for it.
class QVResNumber : public cocos2d::Ref {
public:
    static QVResNumber* create();
    QVResNumber();
    ~QVResNumber() override;

    void setInt(int value, int kind);
    void setFloat(float value, int kind);
    void setDouble(double value, int kind);
    int getInt() const { return _number->getIntValue(); }
    float getFloat() const { return _number->getFloatValue(); }

private:
    QVNumber* _number;
};

} // namespace quoveras
