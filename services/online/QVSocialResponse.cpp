/*
 * Turns the server's answer text into response objects. parseResponse parses the body as JSON and
 * picks the response type by the request's message id. The online-configuration id gets
 * QVSocialResOnlineConfig, which also builds a QVSocialOnlineConfig from the "data" entry, and
 * every other id gets the base type. Each response keeps the answer's "code" and "errMsg" as a
 * QVSocialError.
 */
#include "services/online/QVSocialResponse.h"

#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialParam.h"

USING_NS_CC;

QVSocialError* QVSocialError::create(int code, const char* message) {
    auto* error = new QVSocialError(code, message);
    error->autorelease();
    return error;
}

QVSocialError::QVSocialError(int code, const char* message)
    : _code(code), _message(__String::create(message ? message : "")) {
    _message->retain();
}

QVSocialError::~QVSocialError() {
    CC_SAFE_RELEASE(_message);
}

QVSocialResponse* QVSocialResponse::parseResponse(std::string_view body, QVSocialParamBase* param,
                                                  QVSocialError** error) {
    // The error is written only when the caller passed somewhere to put it; the result is null
    // either way.
    auto fail = [error](const char* message) -> QVSocialResponse* {
        if (error) *error = QVSocialError::create(QVSocialError::kClientErrorCode, message);
        return nullptr;
    };
    if (!body.data() || !param) return fail("Parser null param");
    auto* dictionary =
        dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(body.data(), body.size()));
    if (!dictionary) return fail("Parser string to Dictionary failed!");
    if (param->getMsgId() == QVSocialParamOnlineConfig::kMsgId)
        return QVSocialResOnlineConfig::create(dictionary);
    return create(dictionary);
}

QVSocialResponse* QVSocialResponse::create(__Dictionary* dictionary) {
    auto* response = new QVSocialResponse();
    response->readError(dictionary);
    response->autorelease();
    return response;
}

QVSocialResponse::~QVSocialResponse() {
    CC_SAFE_RELEASE(_error);
}

void QVSocialResponse::readError(__Dictionary* dictionary) {
    // Releasing first lets readError be called again on the same response without leaking the
    // previous error.
    CC_SAFE_RELEASE(_error);
    _error = QVSocialError::create(quoveras::getIntForKeyPath(dictionary, "code"),
                                   quoveras::getStringForKeyPath(dictionary, "errMsg")->getCString());
    _error->retain();
}

QVSocialResOnlineConfig* QVSocialResOnlineConfig::create(__Dictionary* dictionary) {
    auto* response = new QVSocialResOnlineConfig();
    response->readError(dictionary);
    response->_onlineConfig =
        QVSocialOnlineConfig::createFromJson(quoveras::getDictionaryForKeyPath(dictionary, "data"));
    // createFromJson returns null when "data" lacks a "configs" dictionary, which is why the
    // retain must tolerate null.
    CC_SAFE_RETAIN(response->_onlineConfig);
    response->autorelease();
    return response;
}

QVSocialResOnlineConfig::~QVSocialResOnlineConfig() {
    CC_SAFE_RELEASE(_onlineConfig);
}
