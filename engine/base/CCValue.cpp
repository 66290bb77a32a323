/*
 * Implements Value, a variant that holds nothing, a scalar, a string or an owned container.
 * Constructors pick the alternative, and copies deep-copy any container. The as* accessors convert
 * between kinds with clamping and C library rules, and the container accessors return the held
 * container or an empty one.
 */
#include "base/CCValue.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <sstream>
#include <utility>

NS_CC_BEGIN

const Value Value::Null;

namespace {
// Out-of-range floating values saturate instead of invoking undefined behaviour.
template <class Int> Int toInteger(double v) {
    // NaN maps to 0. A value at or beyond a limit clamps to that limit, so 3e9 gives INT_MAX for
    // int and -2.5 gives 0 for unsigned int. Inside the range the cast truncates toward zero.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}
} // namespace

Value::Value(unsigned char v) : _field(v) {}
Value::Value(int v) : _field(v) {}
Value::Value(unsigned int v) : _field(v) {}
Value::Value(float v) : _field(v) {}
Value::Value(double v) : _field(v) {}
Value::Value(bool v) : _field(v) {}
// A null pointer becomes a STRING value, not NONE.
Value::Value(const char* v) : _field(std::string(v ? v : "")) {}
Value::Value(const std::string& v) : _field(v) {}
Value::Value(std::string&& v) : _field(std::move(v)) {}
// Containers are held through unique_ptr, and each of these constructors allocates a new container
// and copies or moves the argument into it.
Value::Value(const ValueVector& v) : _field(std::make_unique<ValueVector>(v)) {}
Value::Value(ValueVector&& v) : _field(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(const ValueMap& v) : _field(std::make_unique<ValueMap>(v)) {}
Value::Value(ValueMap&& v) : _field(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(const ValueMapIntKey& v) : _field(std::make_unique<ValueMapIntKey>(v)) {}
Value::Value(ValueMapIntKey&& v) : _field(std::make_unique<ValueMapIntKey>(std::move(v))) {}

// Scalars and strings are copied directly. The unique_ptr alternatives cannot be copied, so the
// pointed-to container is copied into a new allocation and two values never share one.
Value::Value(const Value& other) {
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_copy_constructible_v<T>)
                _field = v;
            else
                _field = std::make_unique<typename T::element_type>(*v);
        },
        other._field);
}

Value::Value(Value&& other) noexcept : _field(std::exchange(other._field, std::monostate{})) {}

Value::~Value() = default;

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) _field = std::exchange(other._field, std::monostate{});
    return *this;
}

Value& Value::operator=(const Value& other) {
    // Builds the copy first and then moves it in, so a copy that throws while allocating leaves
    // this value unchanged.
    if (this != &other) *this = Value(other);
    return *this;
}

void Value::clear() {
    _field = std::monostate{};
}

// Different alternatives are never equal, so Value(1) != Value(1.0f). Floats match within an
// absolute epsilon, and containers match by content, element by element.
bool Value::operator==(const Value& v) const {
    if (this == &v) return true;
    if (getType() != v.getType()) return false;
    switch (getType()) {
    case Type::FLOAT:
        return std::abs(std::get<float>(_field) - std::get<float>(v._field)) <= FLT_EPSILON;
    case Type::DOUBLE:
        return std::abs(std::get<double>(_field) - std::get<double>(v._field)) <= DBL_EPSILON;
    case Type::VECTOR:
        return asValueVector() == v.asValueVector();
    case Type::MAP:
        return asValueMap() == v.asValueMap();
    case Type::INT_KEY_MAP:
        return asIntKeyMap() == v.asIntKeyMap();
    default:
        // The kinds left here are NONE, the integer kinds, bool and string, which the variant
        // compares directly.
        return _field == v._field;
    }
}

// Keeps the low 8 bits of asInt, so 300 gives 44.
unsigned char Value::asByte() const {
    return static_cast<unsigned char>(asInt());
}

int Value::asInt() const {
    switch (getType()) {
    case Type::BYTE:
        return std::get<unsigned char>(_field);
    case Type::INTEGER:
        return std::get<int>(_field);
    case Type::UNSIGNED:
        return static_cast<int>(std::get<unsigned int>(_field));
    case Type::FLOAT:
        return toInteger<int>(std::get<float>(_field));
    case Type::DOUBLE:
        return toInteger<int>(std::get<double>(_field));
    case Type::BOOLEAN:
        return std::get<bool>(_field) ? 1 : 0;
    case Type::STRING:
        // atoi reads only the leading number: "12px" gives 12 and "px" gives 0.
        return std::atoi(std::get<std::string>(_field).c_str());
    default:
        return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (getType()) {
    case Type::UNSIGNED:
        return std::get<unsigned int>(_field);
    case Type::FLOAT:
        return toInteger<unsigned int>(std::get<float>(_field));
    case Type::DOUBLE:
        return toInteger<unsigned int>(std::get<double>(_field));
    case Type::STRING:
        return static_cast<unsigned int>(std::strtoul(std::get<std::string>(_field).c_str(), nullptr, 10));
    default:
        // BYTE, INTEGER and BOOLEAN go through asInt, so a negative int wraps and -1 gives
        // UINT_MAX. NONE and containers give 0.
        return static_cast<unsigned int>(asInt());
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::FLOAT:
        return std::get<float>(_field);
    case Type::DOUBLE:
        return std::get<double>(_field);
    case Type::UNSIGNED:
        return std::get<unsigned int>(_field);
    case Type::STRING:
        return std::atof(std::get<std::string>(_field).c_str());
    default:
        // BYTE, INTEGER and BOOLEAN go through asInt; NONE and containers give 0.
        return asInt();
    }
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::STRING: {
        const auto& s = std::get<std::string>(_field);
        // Any other text is true, including "no" and "0.0".
        return !(s == "0" || s == "false");
    }
    case Type::BOOLEAN:
        return std::get<bool>(_field);
    case Type::FLOAT:
    case Type::DOUBLE:
        return asDouble() != 0.0;
    case Type::UNSIGNED:
        return std::get<unsigned int>(_field) != 0;
    default:
        return asInt() != 0;
    }
}

// Floats print fixed with 7 decimals and doubles with 16, so 1.5f gives "1.5000000". NONE and
// containers produce no characters.
std::string Value::asString() const {
    std::ostringstream out;
    switch (getType()) {
    case Type::STRING:
        return std::get<std::string>(_field);
    case Type::BYTE:
        out << static_cast<int>(std::get<unsigned char>(_field));
        break;
    case Type::INTEGER:
        out << std::get<int>(_field);
        break;
    case Type::UNSIGNED:
        out << std::get<unsigned int>(_field);
        break;
    case Type::FLOAT:
        out << std::fixed << std::setprecision(7) << std::get<float>(_field);
        break;
    case Type::DOUBLE:
        out << std::fixed << std::setprecision(16) << std::get<double>(_field);
        break;
    case Type::BOOLEAN:
        out << (std::get<bool>(_field) ? "true" : "false");
        break;
    default:
        break;
    }
    return out.str();
}

// The assignment destroys the earlier contents. The returned reference stays valid until the value
// is next assigned or cleared.
template <class T> T& Value::container() {
    if (auto* held = std::get_if<std::unique_ptr<T>>(&_field)) return **held;
    _field = std::make_unique<T>();
    return *std::get<std::unique_ptr<T>>(_field);
}

template <class T> const T& Value::container() const {
    // One function-local static per T is shared by every call that finds no container. It lives
    // for the whole program, so the returned reference never dangles.
    static const T empty;
    const auto* held = std::get_if<std::unique_ptr<T>>(&_field);
    return held ? **held : empty;
}

ValueVector& Value::asValueVector() {
    return container<ValueVector>();
}
const ValueVector& Value::asValueVector() const {
    return container<ValueVector>();
}
ValueMap& Value::asValueMap() {
    return container<ValueMap>();
}
const ValueMap& Value::asValueMap() const {
    return container<ValueMap>();
}
ValueMapIntKey& Value::asIntKeyMap() {
    return container<ValueMapIntKey>();
}
const ValueMapIntKey& Value::asIntKeyMap() const {
    return container<ValueMapIntKey>();
}

NS_CC_END
