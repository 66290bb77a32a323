#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"

namespace quoveras {

class QVCoding;
class QVNumber;

// The values a number read back may take. A damaged or edited file can hold any number, and
// arithmetic on one far out of its range overflows.
template <typename Number> struct QVRange {
    Number lowest;
    Number highest;
};

// A dictionary-backed coder holding only what JSON can express (__String, QVNumber, QVNull,
// string-keyed __Dictionary, __Array). A nested record is stored as the wrapper
// {"CodingClass": "QVCoder", "CodingValue": {its fields}} and reads back as a QVCoder.
//
// While a record decodes, the coder keeps what it could not read: a value present but of another
// kind than asked for (a text for a number, a list for a dictionary, a dictionary that is not a
// record), a number outside its range, and the keys asked for, so that a key the record does not
// know beside one it misses (a renamed key) shows. The records read from it are followed, so
// findDamage on a record tells the damage at any depth below it.
class QVCoder : public cocos2d::Ref {
public:
    QVCoder();
    ~QVCoder() override;
    // A coder on the given dictionary, or on a new empty one when it is null.
    static QVCoder* create(cocos2d::__Dictionary* dictionary);

    cocos2d::__Dictionary* getDictionary() const { return _dictionary; }

    void encodeFloatForKey(float value, const std::string& key);
    void encodeDoubleForKey(double value, const std::string& key);
    void encodeIntForKey(int value, const std::string& key);
    void encodeBoolForKey(bool value, const std::string& key);
    // A null value stores nothing and leaves what the key held.
    void encodeStringForKey(cocos2d::__String* value, const std::string& key);
    void encodeDictionaryForKey(cocos2d::__Dictionary* value, const std::string& key);
    void encodeArrayForKey(cocos2d::__Array* value, const std::string& key);
    void encodeObjectForKey(QVCoding* value, const std::string& key);

    // A missing key gives the default, and so does a value of the wrong kind, which is damage: a
    // flag where a number belongs, a number where a flag belongs, anything else for either.
    float decodeFloatForKey(const std::string& key, float defaultValue) const;
    double decodeDoubleForKey(const std::string& key, double defaultValue) const;
    bool decodeBoolForKey(const std::string& key, bool defaultValue) const;
    // An integer must be written as one (QVNumber::getIntegerAsWritten: 1E00, 2e9 and 100.5 are
    // damage and give the default); it is then held to the range, a number outside it being damage.
    // Without a range, the int's own.
    int decodeIntForKey(const std::string& key, int defaultValue = 0) const;
    int decodeIntForKey(const std::string& key, int defaultValue, QVRange<int> range) const;
    // The number held to the range, a number outside it being damage; a double that is not a
    // number gives the default (the default lies in the range).
    double decodeDoubleForKey(const std::string& key, double defaultValue, QVRange<double> range) const;
    cocos2d::__String* decodeStringForKey(const std::string& key,
                                          cocos2d::__String* defaultValue = nullptr) const;
    cocos2d::__Dictionary* decodeDictionaryForKey(const std::string& key,
                                                  cocos2d::__Dictionary* defaultValue = nullptr) const;
    cocos2d::__Array* decodeArrayForKey(const std::string& key,
                                        cocos2d::__Array* defaultValue = nullptr) const;
    // The nested record's coder, for its owner to decode a new record from; null when absent.
    QVCoder* decodeCoderForKey(const std::string& key) const;
    // The records in the array under the key, in their order; none when the key holds no array.
    // Elements that are not records are damage and left out.
    std::optional<std::vector<QVCoder*>> decodeCoderArrayForKey(const std::string& key) const;
    // The records in the dictionary under the key with their keys, in their order, read up to
    // `bound` entries; none when the key holds no dictionary. An entry that is not a record is
    // damage and left out, and so is what lies past the bound.
    std::optional<std::vector<std::pair<std::string, QVCoder*>>>
    decodeCoderDictionaryForKey(const std::string& key, size_t bound) const;

    // Notes what a record's own rules refuse in what it read (an id out of range, a repeated
    // one); key "" is the record as a whole.
    void noteDamage(const std::string& key, const std::string& why) const;
    // Whether the value under the key was there but could not be read, so that its record can
    // choose what stands in for it from what it did read.
    bool isDamaged(const std::string& key) const;
    // Every piece of damage of this record, named `name`, and of the records read from it: one
    // ""path" why" each, in the order found.
    std::vector<std::string> findDamage(const std::string& name) const;

    // Tree conversion to the stored form: integer keys become their decimal text, the engine's
    // __Integer, __Float and __Bool become numbers, records become wrappers, and values JSON
    // cannot hold (__Double among them) are left out.
    static cocos2d::__Dictionary* encodeDictionary(cocos2d::__Dictionary* dictionary);
    static cocos2d::__Array* encodeArray(cocos2d::__Array* array);
    static cocos2d::__Dictionary* encodeObject(QVCoding* object);
    // The reverse: every record wrapper becomes a QVCoder.
    static cocos2d::__Dictionary* decodeDictionary(cocos2d::__Dictionary* dictionary);
    static cocos2d::__Array* decodeArray(cocos2d::__Array* array);

private:
    explicit QVCoder(cocos2d::__Dictionary* dictionary);
    // The value under the key, remembering that the key was asked for.
    cocos2d::Ref* valueForKey(const std::string& key) const;
    // The value when it is of the kind, else null; a value of another kind is damage.
    template <typename Kind> Kind* valueOfKind(const std::string& key, const char* kindName) const;
    // The number under the key, or null; a flag there is damage.
    const QVNumber* numberForKey(const std::string& key) const;
    template <typename Number>
    Number heldToRange(const std::string& key, Number value, QVRange<Number> range) const;
    // A record found at the path below this one, followed for its damage; anything else is damage.
    QVCoder* nestedRecord(const std::string& path, cocos2d::Ref* value) const;
    QVCoder* follow(const std::string& path, QVCoder* record) const;
    void collectDamage(const std::string& path, std::vector<std::string>& found) const;
    // A key present that the record never asked for, beside one it asked for and missed.
    std::optional<std::string> renamedKey() const;

    cocos2d::__Dictionary* _dictionary;
    // What the decode of a record did with this coder.
    mutable std::set<std::string> _askedKeys;
    mutable std::vector<std::pair<std::string, std::string>> _damage;
    // Retained while followed.
    mutable std::vector<std::pair<std::string, QVCoder*>> _nested;
};

// Lookups along a "/"-separated path through nested dictionaries; empty components are skipped.
cocos2d::Ref* getObjectForKeyPath(cocos2d::Ref* root, const char* path);
// A __String's leading integer (as its intValue, but defined on any text), an __Integer or a
// QVNumber's int view; otherwise the default.
int getIntForKeyPath(cocos2d::Ref* root, const char* path, int defaultValue = 0);
// The __String at the path, else the decimal text of getIntForKeyPath (so "0" when missing).
cocos2d::__String* getStringForKeyPath(cocos2d::Ref* root, const char* path);
cocos2d::__Dictionary* getDictionaryForKeyPath(cocos2d::Ref* root, const char* path);

} // namespace quoveras
