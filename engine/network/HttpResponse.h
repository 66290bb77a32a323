#pragma once

#include <string>
#include <vector>

#include "network/HttpRequest.h"

NS_CC_BEGIN

namespace network {

// What came back for one request, handed to its callback on the main thread and released after it.
class HttpResponse : public Ref {
public:
    // Keeps the request alive as long as the response.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    // Responses live exactly as long as their delivery; they are never put in a pool.
    Ref* autorelease();

    HttpRequest* getHttpRequest() const { return _request; }
    // The transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return _succeed; }
    // The body, also for error statuses.
    std::vector<char>* getResponseData() { return &_responseData; }
    // The raw header lines, status line included.
    std::vector<char>* getResponseHeader() { return &_responseHeader; }
    // The HTTP status, or -1 when no complete answer arrived.
    long getResponseCode() const { return _responseCode; }
    const char* getErrorBuffer() const { return _errorBuffer.c_str(); }
    // The body as a zero-terminated text.
    const char* getResponseDataString() const { return _responseDataString.c_str(); }

    void setSucceed(bool value) { _succeed = value; }
    void setResponseData(std::vector<char>* data);
    void setResponseHeader(std::vector<char>* data) { _responseHeader = *data; }
    void setResponseCode(long value) { _responseCode = value; }
    void setErrorBuffer(const char* value) { _errorBuffer = value ? value : ""; }
    void setResponseDataString(const char* value, size_t length) {
        _responseDataString.assign(value, length);
    }

private:
    HttpRequest* _request;
    bool _succeed = false;
    std::vector<char> _responseData;
    std::vector<char> _responseHeader;
    long _responseCode = -1;
    std::string _errorBuffer;
    std::string _responseDataString;
};

} // namespace network

NS_CC_END
