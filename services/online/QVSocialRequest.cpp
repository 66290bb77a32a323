/*
 * Posts one parameter object to the configuration server and hands the parsed answer to a
 * delegate. send builds a POST to the default address with the form body "jsonStr=…", a connect
 * timeout and a response size limit. The HTTP client later calls onHttpResponse, which parses the
 * body through QVSocialResponse. It then reports success, or a client-side failure with code 1.
 */
#include "services/online/QVSocialRequest.h"

#include <cstring>

#include "services/online/QVSocialParam.h"
#include "services/online/QVSocialResponse.h"

USING_NS_CC;
using namespace cocos2d::network;

namespace {
// Shared by every request, and empty until setDefaultUrl is called.
std::string defaultUrl;
} // namespace

void QVSocialRequest::setDefaultUrl(const std::string& url) {
    defaultUrl = url;
}

const std::string& QVSocialRequest::getDefaultUrl() {
    return defaultUrl;
}

QVSocialRequest* QVSocialRequest::create(QVSocialParamBase* param) {
    auto* request = new QVSocialRequest(param);
    request->autorelease();
    return request;
}

QVSocialRequest::QVSocialRequest(QVSocialParamBase* param) : _param(param) {
    CC_SAFE_RETAIN(_param);
}

QVSocialRequest::~QVSocialRequest() {
    CC_SAFE_RELEASE(_param);
    CC_SAFE_RELEASE(_customUrl);
}

int QVSocialRequest::getMsgId() const {
    return _param ? _param->getMsgId() : 0;
}

void QVSocialRequest::send() {
    if (_sending || !_param) return;
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(kConnectTimeoutSeconds);

    auto* http = new HttpRequest();
    http->setRequestType(HttpRequest::Type::POST);
    http->setUrl(_customUrl ? _customUrl->getCString() : defaultUrl);
    http->setMaxResponseSize(kMaxAnswerBytes);
    if (__String* json = _param->getJsonString()) {
        // The JSON goes into the form field as it is, not URL-encoded: the server expects it so.
        std::string body = std::string("jsonStr=") + json->getCString();
        http->setRequestData(body.c_str(), std::strlen(body.c_str()));
    }
    http->setResponseCallback(this, httpresponse_selector(QVSocialRequest::onHttpResponse));
    client->send(http);
    // The HTTP client holds its own reference to the queued request, so the reference from new is
    // dropped here.
    http->release();
}

void QVSocialRequest::onHttpResponse(HttpClient* client, HttpResponse* response) {
    if (!response) return fail("Response NULL");
    if (!response->isSucceed()) return fail("Request Failed");
    // The answer is judged whole: a NUL byte inside it hides nothing.
    const std::vector<char>* data = response->getResponseData();
    const std::string_view body =
        data->empty() ? std::string_view("") : std::string_view(data->data(), data->size());
    QVSocialError* error = nullptr;
    QVSocialResponse* parsed = QVSocialResponse::parseResponse(body, _param, &error);
    // With no delegate the parsed answer is discarded.
    if (!_delegate) return;
    if (error)
        _delegate->onRequestFailed(this, error);
    else if (parsed)
        _delegate->onRequestFinished(this, parsed);
    else
        fail("Parser Response NULL");
}

void QVSocialRequest::fail(const char* message) {
    if (_delegate)
        _delegate->onRequestFailed(this, QVSocialError::create(QVSocialError::kClientErrorCode, message));
}
