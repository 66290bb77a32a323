#pragma once

#include <cstdarg>
#include <string>

#include "base/CCRef.h"

NS_CC_BEGIN

// The engine's mutable string object, as the old containers hold it.
class __String : public Ref, public Clonable {
public:
    __String() = default;
    __String(const char* str);
    __String(const std::string& str);
    __String(const __String& other);
    __String& operator=(const __String& other);

    static __String* create(const std::string& str);
    static __String* createWithFormat(const char* format, ...) CC_FORMAT_PRINTF(1, 2);

    // Replaces the contents with the formatted text.
    bool initWithFormat(const char* format, ...) CC_FORMAT_PRINTF(2, 3);
    bool initWithFormatAndValist(const char* format, va_list ap) CC_FORMAT_PRINTF(2, 0);

    // Numeric views with C semantics (atoi/atof): leading number, 0 when there is none.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False only for the empty text, "0" and "false".
    bool boolValue() const;

    const char* getCString() const { return _string.c_str(); }
    int length() const { return static_cast<int>(_string.length()); }
    // strcmp against str.
    int compare(const char* str) const;
    // True when the object is a __String with the same text.
    virtual bool isEqual(const Ref* object);

    __String* clone() const override;

    std::string _string;
    // The older engine name of the same text.
    std::string& m_sString{_string};
};

NS_CC_END
