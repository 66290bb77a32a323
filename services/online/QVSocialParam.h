#pragma once

#include "cocos2d.h"

// What one request to the configuration server asks for, rendered as the JSON text it posts.
class QVSocialParamBase : public cocos2d::Ref {
public:
    ~QVSocialParamBase() override = default;
    virtual int getMsgId() const { return _msgId; }
    virtual cocos2d::__String* getJsonString() = 0;

protected:
    explicit QVSocialParamBase(int msgId) : _msgId(msgId) {}

private:
    int _msgId;
};

// The online-configuration request: {"msgId":"50010","data":{"platform":"1","gameId":"4"}}.
class QVSocialParamOnlineConfig : public QVSocialParamBase {
public:
    static constexpr int kMsgId = 50010;

    static QVSocialParamOnlineConfig* create();
    ~QVSocialParamOnlineConfig() override;

    cocos2d::__String* getJsonString() override;

private:
    QVSocialParamOnlineConfig();

    cocos2d::__String* _gameId;
};
