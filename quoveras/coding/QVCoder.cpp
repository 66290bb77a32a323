/*
 * Converts between engine containers and the stored form JSON can express, and reads records back
 * while noting what could not be read. encodedValue and decodedValue dispatch on a value's class
 * and recurse through the static encode and decode helpers; encodeObject wraps a QVCoding's
 * fields, and decodedValue turns each wrapper back into a QVCoder. Every decode goes through
 * valueForKey, which records the asked key, and a wrong kind or an out-of-range number goes to
 * noteDamage; records that are read are retained in _nested. findDamage walks this coder and every
 * followed one, so it belongs after a record has asked for all its keys. The free functions at the
 * end look values up along slash-separated paths and track no damage.
 */
#include "quoveras/coding/QVCoder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "quoveras/coding/QVCoding.h"
#include "quoveras/json/QVNull.h"
#include "quoveras/json/QVNumber.h"

USING_NS_CC;

namespace quoveras {

namespace {

const char* const kCodingClassKey = "CodingClass";
const char* const kCodingValueKey = "CodingValue";
const char* const kCoderClassName = "QVCoder";

// Where a value lies below a record: "" names the record itself.
std::string pathTo(const std::string& path, const std::string& key) {
    // pathTo("save", "level") gives "save/level", pathTo("", "level") gives "level", and
    // pathTo("save", "") gives "save".
    if (key.empty()) return path;
    return path.empty() ? key : path + "/" + key;
}

// One piece of damage as told: the quoted path, then why. Appended piece by piece, as GCC 12 warns
// falsely on a chain of + on strings.
std::string told(const std::string& path, const std::string& why) {
    // told("save/level", "is out of range") gives "save/level" is out of range, with the path
    // inside double quotes.
    std::string text = "\"";
    text.append(path).append("\" ").append(why);
    return text;
}

// The stored form of one value, or null when the value has none and is left out.
Ref* encodedValue(Ref* value) {
    // Values already in stored form come back as the same object; they are checked first so that a
    // QVNumber is not wrapped again.
    if (dynamic_cast<QVNull*>(value) || dynamic_cast<QVNumber*>(value) || dynamic_cast<__String*>(value)) {
        return value;
    }
    if (auto* array = dynamic_cast<__Array*>(value)) return QVCoder::encodeArray(array);
    if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) return QVCoder::encodeDictionary(dictionary);
    if (auto* integer = dynamic_cast<__Integer*>(value)) return QVNumber::create(integer->getValue());
    if (auto* real = dynamic_cast<__Float*>(value)) return QVNumber::create(real->getValue());
    if (auto* boolean = dynamic_cast<__Bool*>(value)) return QVNumber::create(boolean->getValue());
    if (auto* record = dynamic_cast<QVCoding*>(value)) return QVCoder::encodeObject(record);
    // Anything else, __Double included, yields null and is dropped by the caller.
    return nullptr;
}

Ref* decodedValue(Ref* value) {
    // A dictionary counts as a record wrapper only when CodingClass is the text "QVCoder" and
    // CodingValue is a dictionary; any other dictionary, including a wrapper that names another
    // class, decodes as a plain dictionary and keeps its keys.
    if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) {
        auto* className = dynamic_cast<__String*>(dictionary->objectForKey(kCodingClassKey));
        auto* fields = dynamic_cast<__Dictionary*>(dictionary->objectForKey(kCodingValueKey));
        if (className && className->_string == kCoderClassName && fields) {
            return QVCoder::create(QVCoder::decodeDictionary(fields));
        }
        return QVCoder::decodeDictionary(dictionary);
    }
    if (auto* array = dynamic_cast<__Array*>(value)) return QVCoder::decodeArray(array);
    return value;
}

} // namespace

// Delegates so that both constructors retain the dictionary, which the destructor releases.
QVCoder::QVCoder() : QVCoder(__Dictionary::create()) {}

QVCoder::QVCoder(__Dictionary* dictionary) : _dictionary(dictionary) {
    _dictionary->retain();
}

// A record followed twice was retained twice, so the destructor releases it once for each follow.
QVCoder::~QVCoder() {
    _dictionary->release();
    for (auto& nested : _nested)
        nested.second->release();
}

QVCoder* QVCoder::create(__Dictionary* dictionary) {
    auto* coder = new QVCoder(dictionary ? dictionary : __Dictionary::create());
    coder->autorelease();
    return coder;
}

void QVCoder::encodeFloatForKey(float value, const std::string& key) {
    // setObject replaces whatever the key already held.
    _dictionary->setObject(QVNumber::create(value), key);
}

void QVCoder::encodeDoubleForKey(double value, const std::string& key) {
    _dictionary->setObject(QVNumber::create(value), key);
}

void QVCoder::encodeIntForKey(int value, const std::string& key) {
    _dictionary->setObject(QVNumber::create(value), key);
}

void QVCoder::encodeBoolForKey(bool value, const std::string& key) {
    _dictionary->setObject(QVNumber::create(value), key);
}

void QVCoder::encodeStringForKey(__String* value, const std::string& key) {
    if (value) _dictionary->setObject(value, key);
}

void QVCoder::encodeDictionaryForKey(__Dictionary* value, const std::string& key) {
    if (value) _dictionary->setObject(encodeDictionary(value), key);
}

void QVCoder::encodeArrayForKey(__Array* value, const std::string& key) {
    if (value) _dictionary->setObject(encodeArray(value), key);
}

void QVCoder::encodeObjectForKey(QVCoding* value, const std::string& key) {
    if (value) _dictionary->setObject(encodeObject(value), key);
}

Ref* QVCoder::valueForKey(const std::string& key) const {
    // The key is recorded even when it is missing, because a missing asked key is what lets
    // renamedKey report an unknown one.
    _askedKeys.insert(key);
    return _dictionary->objectForKey(key);
}

template <typename Kind> Kind* QVCoder::valueOfKind(const std::string& key, const char* kindName) const {
    Ref* value = valueForKey(key);
    auto* ofKind = dynamic_cast<Kind*>(value);
    // A missing key gives null and notes no damage; only a value that is present but of another
    // kind is noted, for example "is not a number".
    if (value && !ofKind) noteDamage(key, std::string("is not ") + kindName);
    return ofKind;
}

template <typename Number>
Number QVCoder::heldToRange(const std::string& key, Number value, QVRange<Number> range) const {
    // With range {0, 10}, 12 is noted as out of range and 10 is returned. A NaN fails both
    // comparisons and passes through the clamp unchanged.
    if (value < range.lowest || value > range.highest) noteDamage(key, "is out of range");
    return std::clamp(value, range.lowest, range.highest);
}

const QVNumber* QVCoder::numberForKey(const std::string& key) const {
    auto* number = valueOfKind<QVNumber>(key, "a number");
    // A flag passes the kind check because it is a QVNumber, so it is refused here; noteDamage
    // keeps the repeated message only once.
    if (number && number->getType() == QVNumber::kTypeBool) {
        noteDamage(key, "is not a number");
        return nullptr;
    }
    return number;
}

float QVCoder::decodeFloatForKey(const std::string& key, float defaultValue) const {
    const QVNumber* number = numberForKey(key);
    return number ? number->getFloatValue() : defaultValue;
}

double QVCoder::decodeDoubleForKey(const std::string& key, double defaultValue) const {
    const QVNumber* number = numberForKey(key);
    return number ? number->getDoubleValue() : defaultValue;
}

int QVCoder::decodeIntForKey(const std::string& key, int defaultValue) const {
    // Even the full int range turns a huge written integer into damage: 3000000000 is noted and
    // clamped to 2147483647 before the cast.
    return decodeIntForKey(key, defaultValue,
                           {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()});
}

// The number as written, never its leading digits: the int view of 1E00 or 4294967396 is a quite
// different number from the one the text holds.
int QVCoder::decodeIntForKey(const std::string& key, int defaultValue, QVRange<int> range) const {
    const QVNumber* number = numberForKey(key);
    if (!number) return defaultValue;
    const std::optional<double> integer = number->getIntegerAsWritten();
    if (!integer) {
        noteDamage(key, "is not written as an integer");
        return defaultValue;
    }
    // The bounds are widened to double so the comparison happens before any conversion to int;
    // both int limits are exact in a double, so the cast after clamping stays in range. With range
    // {0, 99}, the text 150 is noted and gives 99.
    const QVRange<double> wide{static_cast<double>(range.lowest), static_cast<double>(range.highest)};
    return static_cast<int>(heldToRange(key, *integer, wide));
}

double QVCoder::decodeDoubleForKey(const std::string& key, double defaultValue, QVRange<double> range) const {
    const QVNumber* number = numberForKey(key);
    // NaN gives the default without noting damage, because the clamp would let it through.
    if (!number || std::isnan(number->getDoubleValue())) return defaultValue;
    return heldToRange(key, number->getDoubleValue(), range);
}

bool QVCoder::decodeBoolForKey(const std::string& key, bool defaultValue) const {
    auto* flag = valueOfKind<QVNumber>(key, "a boolean");
    // The reverse of numberForKey: a number stored without the flag type, such as 1, is damage and
    // gives the default.
    if (flag && flag->getType() != QVNumber::kTypeBool) {
        noteDamage(key, "is not a boolean");
        return defaultValue;
    }
    return flag ? flag->getBoolValue() : defaultValue;
}

__String* QVCoder::decodeStringForKey(const std::string& key, __String* defaultValue) const {
    auto* string = valueOfKind<__String>(key, "a text");
    return string ? string : defaultValue;
}

__Dictionary* QVCoder::decodeDictionaryForKey(const std::string& key, __Dictionary* defaultValue) const {
    auto* dictionary = valueOfKind<__Dictionary>(key, "a dictionary");
    return dictionary ? dictionary : defaultValue;
}

__Array* QVCoder::decodeArrayForKey(const std::string& key, __Array* defaultValue) const {
    auto* array = valueOfKind<__Array>(key, "a list");
    return array ? array : defaultValue;
}

QVCoder* QVCoder::decodeCoderForKey(const std::string& key) const {
    Ref* value = valueForKey(key);
    // A missing key gives null without damage; a value that is present but is not a record is
    // noted under the key.
    return value ? nestedRecord(key, value) : nullptr;
}

std::optional<std::vector<QVCoder*>> QVCoder::decodeCoderArrayForKey(const std::string& key) const {
    auto* array = valueOfKind<__Array>(key, "a list");
    if (!array) return std::nullopt;
    std::vector<QVCoder*> records;
    ssize_t index = 0;
    size_t others = 0;
    for (Ref* element : *array) {
        auto* record = dynamic_cast<QVCoder*>(element);
        if (record) {
            // The index counts every element, records or not, so each path names a stored
            // position: in [record, 5, record] the two records are followed as key/0 and key/2.
            records.push_back(follow(key + "/" + std::to_string(index), record));
        } else {
            ++others;
        }
        ++index;
    }
    // Told once for the list, which may be long.
    if (others) noteDamage(key, "holds entries that are not records (" + std::to_string(others) + ")");
    return records;
}

std::optional<std::vector<std::pair<std::string, QVCoder*>>>
QVCoder::decodeCoderDictionaryForKey(const std::string& key, size_t bound) const {
    auto* dictionary = valueOfKind<__Dictionary>(key, "a dictionary");
    if (!dictionary) return std::nullopt;
    std::vector<std::pair<std::string, QVCoder*>> records;
    size_t read = 0;
    DictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element) {
        // read counts the entries before this one, so with bound 2 the first two entries are taken
        // and the third notes the damage and stops; bound 0 refuses the first entry of any
        // non-empty dictionary.
        if (read++ == bound) {
            noteDamage(key, "holds more than " + std::to_string(bound) + " entries");
            break;
        }
        // An entry that is not a record is noted under key/entryKey by nestedRecord and left out.
        if (QVCoder* record = nestedRecord(key + "/" + element->getStrKey(), element->getObject()))
            records.emplace_back(element->getStrKey(), record);
    }
    return records;
}

QVCoder* QVCoder::nestedRecord(const std::string& path, Ref* value) const {
    auto* record = dynamic_cast<QVCoder*>(value);
    if (!record) {
        noteDamage(path, "is not a record");
        return nullptr;
    }
    return follow(path, record);
}

QVCoder* QVCoder::follow(const std::string& path, QVCoder* record) const {
    // Retained for as long as this coder lives, so findDamage can still reach the record; the
    // destructor releases it.
    record->retain();
    _nested.emplace_back(path, record);
    return record;
}

void QVCoder::noteDamage(const std::string& key, const std::string& why) const {
    // A value read twice is told once.
    const std::pair<std::string, std::string> damage(key, why);
    // Key and reason are compared as a pair, so one key with two different reasons is kept twice.
    if (std::find(_damage.begin(), _damage.end(), damage) == _damage.end()) _damage.push_back(damage);
}

bool QVCoder::isDamaged(const std::string& key) const {
    // Only noted damage counts, and a missing key is not damage.
    return std::any_of(_damage.begin(), _damage.end(),
                       [&key](const auto& damage) { return damage.first == key; });
}

std::vector<std::string> QVCoder::findDamage(const std::string& name) const {
    std::vector<std::string> found;
    collectDamage(name, found);
    return found;
}

// Order: this coder's own damage, then at most one renamed key, then each followed record in the
// order it was read. findDamage("save") on a record followed as items/0 with "level" out of range
// gives "save/items/0/level" is out of range.
void QVCoder::collectDamage(const std::string& path, std::vector<std::string>& found) const {
    for (const auto& [key, why] : _damage)
        found.push_back(told(pathTo(path, key), why));
    if (auto renamed = renamedKey())
        found.push_back(told(pathTo(path, *renamed), "is unknown where a known key is missing"));
    for (const auto& [nestedPath, record] : _nested)
        record->collectDamage(pathTo(path, nestedPath), found);
}

std::optional<std::string> QVCoder::renamedKey() const {
    // Computed at collection time from the keys asked so far, so collecting before the decode
    // finishes can report a key that simply has not been read yet.
    const bool missesOne = std::any_of(_askedKeys.begin(), _askedKeys.end(), [this](const std::string& key) {
        return !_dictionary->objectForKey(key);
    });
    if (!missesOne) return std::nullopt;
    DictElement* element = nullptr;
    CCDICT_FOREACH(_dictionary, element) {
        // Only the first stored key that was never asked for is reported, even when several are
        // unknown.
        if (!_askedKeys.count(element->getStrKey())) return element->getStrKey();
    }
    return std::nullopt;
}

__Dictionary* QVCoder::encodeDictionary(__Dictionary* dictionary) {
    if (!dictionary) return nullptr;
    auto* encoded = __Dictionary::create();
    // Walked in place: a list of its keys would cost an object per key on every save.
    DictElement* element = nullptr;
    CCDICT_FOREACH(dictionary, element) {
        // A dictionary takes no empty text key: an entry without one has an integer key.
        const char* textKey = element->getStrKey();
        // An entry with integer key 7 is stored under the text key "7".
        const std::string storedKey = *textKey ? textKey : std::to_string(element->getIntKey());
        if (Ref* stored = encodedValue(element->getObject())) encoded->setObject(stored, storedKey);
    }
    return encoded;
}

__Array* QVCoder::encodeArray(__Array* array) {
    if (!array) return nullptr;
    // The capacity is copied, but elements without a stored form are skipped, so the count can be
    // lower.
    auto* encoded = __Array::createWithCapacity(array->capacity());
    for (Ref* element : *array) {
        if (Ref* stored = encodedValue(element)) encoded->addObject(stored);
    }
    return encoded;
}

__Dictionary* QVCoder::encodeObject(QVCoding* object) {
    if (!object) return nullptr;
    // The coder starts with the one reference from new, and the wrapper retains the coder's
    // dictionary before the release below, so the fields outlive the coder.
    auto* coder = new QVCoder();
    object->encode(coder);
    auto* wrapper = __Dictionary::create();
    wrapper->setObject(__String::create(kCoderClassName), kCodingClassKey);
    wrapper->setObject(coder->getDictionary(), kCodingValueKey);
    coder->release();
    return wrapper;
}

__Dictionary* QVCoder::decodeDictionary(__Dictionary* dictionary) {
    if (!dictionary) return nullptr;
    auto* decoded = __Dictionary::create();
    Ref* key = nullptr;
    // Keys that are not __String, such as the __Integer keys of an integer-keyed dictionary, are
    // skipped, and their entries are dropped.
    CCARRAY_FOREACH(dictionary->allKeys(), key) {
        auto* stringKey = dynamic_cast<__String*>(key);
        if (!stringKey) continue;
        decoded->setObject(decodedValue(dictionary->objectForKey(stringKey->_string)), stringKey->_string);
    }
    return decoded;
}

__Array* QVCoder::decodeArray(__Array* array) {
    if (!array) return nullptr;
    auto* decoded = __Array::createWithCapacity(array->capacity());
    for (Ref* element : *array)
        decoded->addObject(decodedValue(element));
    return decoded;
}

Ref* getObjectForKeyPath(Ref* root, const char* path) {
    auto* current = dynamic_cast<__Dictionary*>(root);
    if (!current || !path) return nullptr;
    std::string fullPath(path);
    // Without a slash the whole path is a single key, so even an empty path is looked up as a key.
    if (fullPath.find('/') == std::string::npos) return current->objectForKey(fullPath);

    std::istringstream components(fullPath);
    std::string component;
    Ref* reached = nullptr;
    while (std::getline(components, component, '/')) {
        // Leading, trailing and doubled slashes are ignored: "/a//b/" reaches a and then b.
        if (component.empty()) continue;
        if (!current) return nullptr; // the previous component ended on something that is not a dictionary
        reached = current->objectForKey(component);
        if (!reached) return nullptr;
        current = dynamic_cast<__Dictionary*>(reached);
    }
    // Null when every component was empty, as for "/".
    return reached;
}

int getIntForKeyPath(Ref* root, const char* path, int defaultValue) {
    Ref* value = getObjectForKeyPath(root, path);
    // Checked in this order: a text gives its leading integer, an __Integer gives its value, a
    // QVNumber gives its int view, and anything else, including a missing value, gives the
    // default.
    if (auto* string = dynamic_cast<__String*>(value)) return QVNumber::intViewOfText(string->_string);
    if (auto* integer = dynamic_cast<__Integer*>(value)) return integer->getValue();
    if (auto* number = dynamic_cast<QVNumber*>(value)) return number->getIntValue();
    return defaultValue;
}

__String* getStringForKeyPath(Ref* root, const char* path) {
    if (!root || !path) return nullptr;
    if (auto* string = dynamic_cast<__String*>(getObjectForKeyPath(root, path))) return string;
    // Anything that is not a text, a dictionary or a missing value for example, becomes the
    // decimal text of its int view with default 0, so both give "0"; the path is walked a second
    // time here.
    return __String::createWithFormat("%d", getIntForKeyPath(root, path, 0));
}

__Dictionary* getDictionaryForKeyPath(Ref* root, const char* path) {
    return dynamic_cast<__Dictionary*>(getObjectForKeyPath(root, path));
}

} // namespace quoveras
