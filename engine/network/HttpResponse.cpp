/*
 * Holds a retained request for the response's lifetime and keeps the body and its text copy in
 * step.
 */
#include "network/HttpResponse.h"

NS_CC_BEGIN

namespace network {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    CC_SAFE_RETAIN(_request);
}

HttpResponse::~HttpResponse() {
    CC_SAFE_RELEASE(_request);
}

Ref* HttpResponse::autorelease() {
    CCASSERT(false, "HttpResponse is released by the client after its callback, never autoreleased");
    return nullptr;
}

void HttpResponse::setResponseData(std::vector<char>* data) {
    // Copies the vector, then refills the text from that copy, so both hold the same bytes.
    _responseData = *data;
    _responseDataString.assign(_responseData.begin(), _responseData.end());
}

} // namespace network

NS_CC_END
