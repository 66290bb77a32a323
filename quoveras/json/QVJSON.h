#pragma once

#include "cocos2d.h"
#include "quoveras/json/QVJsonBase.h"
#include "quoveras/json/QVJsonParser.h"
#include "quoveras/json/QVJsonWriter.h"

namespace quoveras {

class QVError;

// The one entry point for JSON text in both directions; keeps the error trace of its last failed
// call. Callers make one for a single use.
class QVJSON : public QVJsonBase, public QVJsonParserInterface, public QVJsonWriterInterface {
public:
    static QVJSON* create();
    ~QVJSON() override;

    cocos2d::Ref* parse(const char* text) override;
    // The whole buffer, NUL bytes included: text after a NUL is judged as any other.
    cocos2d::Ref* parse(const char* text, size_t length);
    cocos2d::__String* write(cocos2d::Ref* object) override;
    // As write; on failure also hands back the outermost error (null without a trace). On success
    // the pointer is left as it was.
    cocos2d::__String* writeWithError(cocos2d::Ref* object, QVError** error);
    bool isHumanReadable() const override;
    void setHumanReadable(bool humanReadable) override;

private:
    QVJSON();

    QVJsonParser* _parser;
    QVJsonWriter* _writer;
};

} // namespace quoveras
