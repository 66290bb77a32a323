#pragma once

#include <string>

#include "cocos2d.h"
#include "network/HttpClient.h"

class QVSocialError;
class QVSocialParamBase;
class QVSocialRequest;
class QVSocialResponse;

class QVSocialRequestDelegate {
public:
    virtual void onRequestFailed(QVSocialRequest* request, QVSocialError* error) = 0;
    virtual void onRequestFinished(QVSocialRequest* request, QVSocialResponse* response) = 0;

protected:
    ~QVSocialRequestDelegate() = default;
};

// One POST of "jsonStr=<parameters' JSON>" to the configuration server. The engine's HTTP request
// keeps this object alive until the answer has reached the delegate, on the main thread.
class QVSocialRequest : public cocos2d::Ref {
public:
    static constexpr int kConnectTimeoutSeconds = 15;
    // The real answer is a few hundred bytes; a longer one is cut off as it arrives and fails, so a
    // hostile or broken server can neither fill the memory nor stall a frame with its parsing.
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;

    static QVSocialRequest* create(QVSocialParamBase* param);
    ~QVSocialRequest() override;

    // The server's address, a setting of the program. With none, every request fails.
    static void setDefaultUrl(const std::string& url);
    static const std::string& getDefaultUrl();

    // Not retained.
    void setDelegate(QVSocialRequestDelegate* delegate) { _delegate = delegate; }
    int getMsgId() const;
    QVSocialParamBase* getParam() const { return _param; }
    void send();

private:
    explicit QVSocialRequest(QVSocialParamBase* param);
    void onHttpResponse(cocos2d::network::HttpClient* client, cocos2d::network::HttpResponse* response);
    void fail(const char* message);

    QVSocialParamBase* _param;
    bool _sending = false;
    QVSocialRequestDelegate* _delegate = nullptr;
    cocos2d::__String* _customUrl = nullptr;
};
