#pragma once

#include <string>

#include "cocos2d.h"
#include "quoveras/json/QVJsonBase.h"

namespace quoveras {

class QVJsonParserInterface {
public:
    virtual ~QVJsonParserInterface() = default;
    // The top-level dictionary or array of a NUL-terminated text, or null with the reasons in the
    // error trace.
    virtual cocos2d::Ref* parse(const char* text) = 0;
};

// Recursive-descent reader of JSON text into the engine's containers, QVNumber and QVNull. It is
// lenient about missing commas between members and elements, strict about everything else.
class QVJsonParser : public QVJsonBase, public QVJsonParserInterface {
public:
    QVJsonParser() = default;

    cocos2d::Ref* parse(const char* text) override;
    // The text is all `length` bytes: a NUL inside it is a byte like any other, so nothing after
    // one goes unseen.
    cocos2d::Ref* parse(const char* text, size_t length);

private:
    // What current() answers past the end of the text.
    static constexpr int kEnd = -1;

    cocos2d::Ref* parseValue();
    cocos2d::Ref* parseLiteral(const char* rest, const char* error, cocos2d::Ref* (*make)());
    cocos2d::__Dictionary* parseDictionary();
    cocos2d::__Array* parseArray();
    cocos2d::__String* parseString();
    // Appends the character of a \u escape (the cursor just past the u) in UTF-8.
    bool parseUnicodeEscape(std::string& out);
    bool parseHexQuad(unsigned& value);
    cocos2d::Ref* parseNumber();
    void skipDigits();
    void skipWhiteSpace();
    bool atEnd() const { return _cursor == _end; }
    // The byte `ahead` places past the cursor, or kEnd beyond the text.
    int current(size_t ahead = 0) const;
    void addFormattedError(int code, const char* format, unsigned value);

    const unsigned char* _cursor = nullptr;
    const unsigned char* _end = nullptr;
};

} // namespace quoveras
