#pragma once

#include <string>

#include "cocos2d.h"
#include "quoveras/json/QVJsonBase.h"

namespace quoveras {

class QVJsonParserInterface {
public:
    virtual ~QVJsonParserInterface() = default;
    // The top-level dictionary or array, or null with the reasons in the error trace.
    virtual cocos2d::Ref* parse(const char* text) = 0;
};

// Recursive-descent reader of JSON text into the engine's containers, QVNumber and QVNull. It is
// lenient about missing commas between members and elements, strict about everything else.
class QVJsonParser : public QVJsonBase, public QVJsonParserInterface {
public:
    QVJsonParser() = default;

    cocos2d::Ref* parse(const char* text) override;

private:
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
    void addFormattedError(int code, const char* format, unsigned value);

    const unsigned char* _cursor = nullptr;
};

} // namespace quoveras
