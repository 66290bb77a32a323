#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "base/CCRef.h"

NS_CC_BEGIN

namespace network {

class HttpClient;
class HttpResponse;

typedef std::function<void(HttpClient* client, HttpResponse* response)> ccHttpRequestCallback;
typedef void (Ref::*SEL_HttpResponse)(HttpClient* client, HttpResponse* response);
#define httpresponse_selector(_SELECTOR) (cocos2d::network::SEL_HttpResponse)(&_SELECTOR)

// What to send. Made with new and released by its creator after HttpClient::send, which keeps it
// (and a callback target) until the response has been delivered.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE, UNKNOWN };

    HttpRequest() = default;
    ~HttpRequest() override;

    // Requests are handed between threads by the client; they are released by hand, not by a pool.
    Ref* autorelease();

    void setRequestType(Type type) { _requestType = type; }
    Type getRequestType() const { return _requestType; }
    void setUrl(const std::string& url) { _url = url; }
    const char* getUrl() const { return _url.c_str(); }
    void setRequestData(const char* buffer, size_t len) { _requestData.assign(buffer, buffer + len); }
    char* getRequestData() { return _requestData.empty() ? nullptr : _requestData.data(); }
    ssize_t getRequestDataSize() const { return static_cast<ssize_t>(_requestData.size()); }
    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }
    // Not owned: the caller keeps it alive until the response arrives.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }
    // Each header a full line, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    std::vector<std::string> getHeaders() const { return _headers; }
    // Local addition: the most bytes of body taken in; the header lines are held to as many on their
    // own. A longer answer is aborted as it arrives and fails. 0, the default, takes any size, as the
    // engine does.
    void setMaxResponseSize(size_t bytes) { _maxResponseSize = bytes; }
    size_t getMaxResponseSize() const { return _maxResponseSize; }

    void setResponseCallback(const ccHttpRequestCallback& callback) { _callback = callback; }
    // The target is retained until this request goes.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    const ccHttpRequestCallback& getCallback() const { return _callback; }
    Ref* getTarget() const { return _target; }
    SEL_HttpResponse getSelector() const { return _selector; }

private:
    Type _requestType = Type::UNKNOWN;
    std::string _url;
    std::vector<char> _requestData;
    std::string _tag;
    void* _userData = nullptr;
    std::vector<std::string> _headers;
    size_t _maxResponseSize = 0;
    ccHttpRequestCallback _callback;
    Ref* _target = nullptr;
    SEL_HttpResponse _selector = nullptr;
};

} // namespace network

NS_CC_END
