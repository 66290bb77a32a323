#pragma once

#include <string>

#include "cocos2d.h"

namespace quoveras {

class QVCoding;

// The values a number read back may take. A damaged or edited file can hold any number, and
// arithmetic on one far out of its range overflows.
template <typename Number> struct QVRange {
    Number lowest;
    Number highest;
};

// A dictionary-backed coder holding only what JSON can express (__String, QVNumber, QVNull,
// string-keyed __Dictionary, __Array). A nested record is stored as the wrapper
// {"CodingClass": "QVCoder", "CodingValue": {its fields}} and reads back as a QVCoder.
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

    // Numbers read through whichever view is asked for; anything but a number gives the default.
    float decodeFloatForKey(const std::string& key, float defaultValue) const;
    double decodeDoubleForKey(const std::string& key, double defaultValue) const;
    int decodeIntForKey(const std::string& key, int defaultValue = 0) const;
    bool decodeBoolForKey(const std::string& key, bool defaultValue) const;
    // The number held to the range; a double that is not a number gives the default.
    int decodeIntForKey(const std::string& key, int defaultValue, QVRange<int> range) const;
    double decodeDoubleForKey(const std::string& key, double defaultValue, QVRange<double> range) const;
    cocos2d::__String* decodeStringForKey(const std::string& key,
                                          cocos2d::__String* defaultValue = nullptr) const;
    cocos2d::__Dictionary* decodeDictionaryForKey(const std::string& key,
                                                  cocos2d::__Dictionary* defaultValue = nullptr) const;
    cocos2d::__Array* decodeArrayForKey(const std::string& key,
                                        cocos2d::__Array* defaultValue = nullptr) const;
    // The nested record's coder, for its owner to decode a new record from; null when absent.
    QVCoder* decodeCoderForKey(const std::string& key) const;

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
    cocos2d::Ref* valueForKey(const std::string& key) const;

    cocos2d::__Dictionary* _dictionary;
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
