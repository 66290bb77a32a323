#pragma once

#include <optional>
#include <string>

#include "cocos2d.h"

namespace quoveras {

// A number or boolean with every view filled, so a reader may take whichever view it needs
// (a float read as an int is truncated towards zero, a boolean reads as 0 or 1).
class QVNumber : public cocos2d::Ref {
public:
    enum Type { kTypeBool = 0, kTypeInt = 1, kTypeFloat = 2, kTypeDouble = 3, kTypeLongLong = 4 };

    static QVNumber* create();
    static QVNumber* create(bool b);
    static QVNumber* create(int i);
    static QVNumber* create(float f);
    static QVNumber* create(double d);
    // The number of a piece of JSON number text, viewed as the engine's string conversions view it
    // (the int and long long views hold its leading integer); the 64-bit view makes the type 4 when
    // the 32-bit view cannot hold the integer. Null text: as create().
    static QVNumber* create(cocos2d::__String* text);
    // The leading integer of a text with its low 32 bits kept, as the engine's __String::intValue
    // gives it on this platform, but defined for any text, however many digits it holds.
    static int intViewOfText(const std::string& text);
    // A character pointer would silently pick the bool overload.
    static QVNumber* create(const char*) = delete;

    int getType() const { return _type; }
    bool getBoolValue() const { return _boolValue; }
    int getIntValue() const { return _intValue; }
    float getFloatValue() const { return _floatValue; }
    double getDoubleValue() const { return _doubleValue; }
    long long getLongLongValue() const { return _longLongValue; }
    // The integer the number is written as, or none: the one test of every integer read from
    // outside. A parsed number must be written in digits with an optional minus and nothing else,
    // as every int is written: 1E00, 1e2, 100.0 and 1e-400 are none, whatever their views say (the
    // int view of 1E00 is 1, the double view of 1e-400 is 0). A number made in memory must be
    // whole, and a boolean is none. Given in the double view, which holds every int exactly and a
    // larger integer closely enough to be placed against a range, where the int view wraps.
    std::optional<double> getIntegerAsWritten() const;
    // The JSON number text the number was read from, so that it is written back as it was read;
    // empty for a number made in memory, a boolean, or text that is no JSON number.
    const std::string& getText() const { return _text; }

    void setIntValue(int i);
    void setFloatValue(float f);
    void setDoubleValue(double d);

private:
    QVNumber() = default;
    static QVNumber* autoreleased(QVNumber* number);
    void setBoolView(bool b);
    void setFromText(const cocos2d::__String& text);

    bool _boolValue = false;
    bool _integerAsWritten = true;
    int _intValue = 0;
    float _floatValue = 0.0f;
    double _doubleValue = 0.0;
    long long _longLongValue = 0;
    int _type = kTypeInt;
    std::string _text;
};

} // namespace quoveras
