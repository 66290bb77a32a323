#pragma once

#include <string_view>

#include "cocos2d.h"

class QVSocialOnlineConfig;
class QVSocialParamBase;

// A failure of a request; the client's own failures all have code 1.
class QVSocialError : public cocos2d::Ref {
public:
    static constexpr int kClientErrorCode = 1;

    static QVSocialError* create(int code, const char* message);
    ~QVSocialError() override;

    int getCode() const { return _code; }
    cocos2d::__String* getMessage() const { return _message; }

private:
    QVSocialError(int code, const char* message);

    int _code;
    cocos2d::__String* _message;
};

// A parsed answer of the server. Its "code" and "errMsg" are kept, not judged: the value meaning
// success is not fixed, so every answer that parses counts as a success.
class QVSocialResponse : public cocos2d::Ref {
public:
    // The response to the request's parameters, or null with *error set when the body, all of it,
    // is not a JSON object (or there is no body or no parameters).
    static QVSocialResponse* parseResponse(std::string_view body, QVSocialParamBase* param,
                                           QVSocialError** error);
    static QVSocialResponse* create(cocos2d::__Dictionary* dictionary);
    ~QVSocialResponse() override;

    bool isSuccess() const { return true; }
    QVSocialError* getError() const { return _error; }

protected:
    QVSocialResponse() = default;
    void readError(cocos2d::__Dictionary* dictionary);

private:
    QVSocialError* _error = nullptr;
};

// The answer to the online-configuration request; its configuration is null when the answer's
// "data" holds no "configs" dictionary.
class QVSocialResOnlineConfig : public QVSocialResponse {
public:
    static QVSocialResOnlineConfig* create(cocos2d::__Dictionary* dictionary);
    ~QVSocialResOnlineConfig() override;

    QVSocialOnlineConfig* getOnlineConfig() const { return _onlineConfig; }

private:
    QVSocialResOnlineConfig() = default;

    QVSocialOnlineConfig* _onlineConfig = nullptr;
};
