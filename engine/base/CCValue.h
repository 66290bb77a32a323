#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Value;

typedef std::vector<Value> ValueVector;
typedef std::unordered_map<std::string, Value> ValueMap;
typedef std::unordered_map<int, Value> ValueMapIntKey;

// A plain value: a scalar, a string or a container of values, as read from property lists.
class Value {
public:
    enum class Type {
        NONE = 0,
        BYTE,
        INTEGER,
        UNSIGNED,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP,
        INT_KEY_MAP
    };

    static const Value Null;

    // These and clear() are out of line: picking the variant's alternative costs every file that
    // includes the engine more to compile than the call costs to run.
    Value() = default;
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(std::string&& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);

    Value(const Value& other);
    // A moved-from value is NONE.
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v) { return *this = Value(v); }
    Value& operator=(int v) { return *this = Value(v); }
    Value& operator=(unsigned int v) { return *this = Value(v); }
    Value& operator=(float v) { return *this = Value(v); }
    Value& operator=(double v) { return *this = Value(v); }
    Value& operator=(bool v) { return *this = Value(v); }
    Value& operator=(const char* v) { return *this = Value(v); }
    Value& operator=(const std::string& v) { return *this = Value(v); }
    Value& operator=(const ValueVector& v) { return *this = Value(v); }
    Value& operator=(ValueVector&& v) { return *this = Value(std::move(v)); }
    Value& operator=(const ValueMap& v) { return *this = Value(v); }
    Value& operator=(ValueMap&& v) { return *this = Value(std::move(v)); }
    Value& operator=(const ValueMapIntKey& v) { return *this = Value(v); }
    Value& operator=(ValueMapIntKey&& v) { return *this = Value(std::move(v)); }

    bool operator==(const Value& v) const;
    bool operator!=(const Value& v) const { return !(*this == v); }

    // Scalar conversions as the engine makes them; containers convert to 0, false or "".
    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    // A string is false only when it is "0" or "false".
    bool asBool() const;
    std::string asString() const;

    // The container, or an empty one when the value holds something else; the mutable forms first turn
    // such a value into an empty container, so that it can be filled in place.
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return getType() == Type::NONE; }
    Type getType() const { return static_cast<Type>(_field.index()); }
    void clear();

private:
    // Alternatives in the order of Type.
    using Field = std::variant<std::monostate, unsigned char, int, unsigned int, float, double, bool,
                               std::string, std::unique_ptr<ValueVector>, std::unique_ptr<ValueMap>,
                               std::unique_ptr<ValueMapIntKey>>;

    template <class T> T& container();
    template <class T> const T& container() const;

    Field _field;
};

NS_CC_END
