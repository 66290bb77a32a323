/*
 * Manages the request's retained callback target and blocks autorelease.
 */
#include "network/HttpRequest.h"

NS_CC_BEGIN

namespace network {

HttpRequest::~HttpRequest() {
    CC_SAFE_RELEASE(_target);
}

Ref* HttpRequest::autorelease() {
    CCASSERT(false, "HttpRequest is released by its owner, never autoreleased");
    return nullptr;
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retains the new target before releasing the old one, so passing the current target again
    // does not free it.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(_target);
    _target = target;
    _selector = selector;
}

} // namespace network

NS_CC_END
