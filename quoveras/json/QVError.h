#pragma once

#include <string>

#include "cocos2d.h"

namespace quoveras {

// One entry of an error trace: a domain, a code and a user-info dictionary (which the JSON code
// fills with "QVLocalizedDescriptionKey" and the message).
class QVError : public cocos2d::Ref {
public:
    QVError(const char* domain, int code, cocos2d::__Dictionary* userInfo);
    ~QVError() override;

    int getCode() const { return _code; }
    const std::string& getDomain() const { return _domain; }
    cocos2d::__Dictionary* getUserInfo() const { return _userInfo; }

private:
    int _code;
    std::string _domain;
    cocos2d::__Dictionary* _userInfo;
};

} // namespace quoveras
