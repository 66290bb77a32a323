#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/coding/QVCoding.h"
#include "quoveras/date/QVDate.h"
#include "quoveras/json/QVJSON.h"
#include "quoveras/json/QVNumber.h"

// The coder a record's fields read back as after the trip the save file makes: coded, written as
// JSON text, parsed and decoded. Autoreleased with its tree.
inline quoveras::QVCoder* savedAndLoaded(quoveras::QVCoding* record) {
    auto* root = cocos2d::__Dictionary::create();
    root->setObject(record, "record");
    cocos2d::__String* text = quoveras::QVJSON::create()->write(quoveras::QVCoder::encodeDictionary(root));
    EXPECT_NE(text, nullptr);
    if (!text) return nullptr;
    auto* parsed =
        dynamic_cast<cocos2d::__Dictionary*>(quoveras::QVJSON::create()->parse(text->getCString()));
    EXPECT_NE(parsed, nullptr) << text->getCString();
    return quoveras::QVCoder::create(quoveras::QVCoder::decodeDictionary(parsed))
        ->decodeCoderForKey("record");
}

// A coder on the fields of a record given as save-file JSON (nested records as wrappers).
inline quoveras::QVCoder* coderFromJson(const std::string& json) {
    auto* parsed = dynamic_cast<cocos2d::__Dictionary*>(quoveras::QVJSON::create()->parse(json.c_str()));
    EXPECT_NE(parsed, nullptr) << json;
    return quoveras::QVCoder::create(quoveras::QVCoder::decodeDictionary(parsed));
}

// A nested record wrapper around the given fields, as the save file stores it.
inline std::string wrapped(const std::string& fields) {
    return R"({"CodingClass": "QVCoder", "CodingValue": )" + fields + "}";
}

// A save file whose deciphered text is exactly the given JSON of the root dictionary, under the
// game's default key.
inline std::string saveFileOf(const std::string& rootJson) {
    using quoveras::QVKeyedArchiver;
    const std::string key = QVKeyedArchiver::getDefaultKey()->_string;
    auto bytes = [](const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); };
    std::vector<unsigned char> cipher(rootJson.size());
    size_t length = 0;
    QVKeyedArchiver::rc4(bytes(rootJson), rootJson.size(), bytes(key), key.size(), cipher.data(), &length);
    return "<plist version=\"1.0\"><dict><key>kQVKeyedArchiverKey</key><string>" +
           QVKeyedArchiver::base64Encode(cipher.data(), length) + "</string></dict></plist>";
}

inline double numberAt(quoveras::QVCoder* coder, const std::string& key) {
    auto* number = dynamic_cast<quoveras::QVNumber*>(coder->getDictionary()->objectForKey(key));
    EXPECT_NE(number, nullptr) << key;
    return number ? number->getDoubleValue() : -12345;
}

// Sets the time zone for the scope; zones are spelled as POSIX rules so no zone data is needed.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            _hadOld = true;
            _old = old;
        }
        set(zone);
    }
    ~ScopedTimeZone() {
        if (_hadOld) {
            set(_old.c_str());
        } else {
            unsetenv("TZ");
            tzset();
        }
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    static void set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    bool _hadOld = false;
    std::string _old;
};

// The game's clock, held at a time the test moves.
class FixedClock {
public:
    explicit FixedClock(double seconds) : _seconds(seconds) {
        quoveras::QVDate::setTimeSource([this] { return _seconds; });
    }
    ~FixedClock() { quoveras::QVDate::setTimeSource(nullptr); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    void set(double seconds) { _seconds = seconds; }
    void advance(double seconds) { _seconds += seconds; }

private:
    double _seconds;
};
