#pragma once

#include <string>

#include "cocos2d.h"
#include "quoveras/json/QVJsonBase.h"

namespace quoveras {

class QVNumber;

class QVJsonWriterInterface {
public:
    virtual ~QVJsonWriterInterface() = default;
    // The JSON text of a dictionary or an array, or null with the reasons in the error trace.
    virtual cocos2d::__String* write(cocos2d::Ref* object) = 0;
    virtual bool isHumanReadable() const = 0;
    virtual void setHumanReadable(bool humanReadable) = 0;
};

// Writes a tree of the engine's containers, QVNumber and QVNull as JSON text: compact by default,
// members in the dictionaries' own order, UTF-8 and "/" unescaped.
class QVJsonWriter : public QVJsonBase, public QVJsonWriterInterface {
public:
    QVJsonWriter() = default;

    cocos2d::__String* write(cocos2d::Ref* object) override;
    bool isHumanReadable() const override { return _humanReadable; }
    void setHumanReadable(bool humanReadable) override { _humanReadable = humanReadable; }

private:
    bool writeValue(cocos2d::Ref* value, std::string& out);
    bool writeDictionary(cocos2d::__Dictionary* dictionary, std::string& out);
    bool writeArray(cocos2d::__Array* array, std::string& out);
    void writeNumber(const QVNumber* number, std::string& out);
    void writeString(const std::string& text, std::string& out);
    void writeLineBreak(std::string& out);

    bool _humanReadable = false;
};

} // namespace quoveras
