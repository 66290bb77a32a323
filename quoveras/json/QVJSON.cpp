/*
 * Forwards parsing and writing to one owned parser and one owned writer. After a failed call it
 * shares that helper's error trace, so callers read errors from this object alone. Its depth limit
 * is its own and is not passed on to the helpers.
 */
#include "quoveras/json/QVJSON.h"

#include <cstring>

#include "quoveras/json/QVError.h"

USING_NS_CC;

namespace quoveras {

QVJSON* QVJSON::create() {
    auto* json = new QVJSON();
    json->autorelease();
    return json;
}

QVJSON::QVJSON() : _parser(new QVJsonParser()), _writer(new QVJsonWriter()) {}

QVJSON::~QVJSON() {
    _parser->release();
    _writer->release();
}

Ref* QVJSON::parse(const char* text) {
    return parse(text, text ? std::strlen(text) : 0);
}

Ref* QVJSON::parse(const char* text, size_t length) {
    Ref* result = _parser->parse(text, length);
    // Taken only on failure, so a successful call leaves the trace of an earlier failure in place.
    if (!result) adoptErrorTrace(_parser->getErrorTrace());
    return result;
}

__String* QVJSON::write(Ref* object) {
    __String* result = _writer->write(object);
    if (!result) adoptErrorTrace(_writer->getErrorTrace());
    return result;
}

__String* QVJSON::writeWithError(Ref* object, QVError** error) {
    __String* result = write(object);
    if (!result && error) {
        // Errors are appended innermost first, so the last one in the trace is the outermost.
        __Array* trace = getErrorTrace();
        *error = trace ? static_cast<QVError*>(trace->getLastObject()) : nullptr;
    }
    return result;
}

bool QVJSON::isHumanReadable() const {
    return _writer->isHumanReadable();
}

void QVJSON::setHumanReadable(bool humanReadable) {
    _writer->setHumanReadable(humanReadable);
}

} // namespace quoveras
