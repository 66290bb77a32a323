/*
 * Holds one error's domain, code and retained user-info dictionary until the error is released.
 */
#include "quoveras/json/QVError.h"

namespace quoveras {

QVError::QVError(const char* domain, int code, cocos2d::__Dictionary* userInfo)
    : _code(code), _domain(domain ? domain : ""), _userInfo(userInfo) {
    CC_SAFE_RETAIN(_userInfo);
}

QVError::~QVError() {
    CC_SAFE_RELEASE(_userInfo);
}

} // namespace quoveras
