/*
 * Renders the online-configuration request as JSON text. The root holds the message id, written as
 * a decimal string, and a data dictionary with the fixed platform and game id. The constructor
 * retains the game id string and the destructor releases it.
 */
#include "services/online/QVSocialParam.h"

#include "quoveras/json/QVJSON.h"

USING_NS_CC;

namespace {
constexpr const char* kGameId = "4";
constexpr const char* kPlatform = "1";
} // namespace

QVSocialParamOnlineConfig* QVSocialParamOnlineConfig::create() {
    auto* param = new QVSocialParamOnlineConfig();
    param->autorelease();
    return param;
}

QVSocialParamOnlineConfig::QVSocialParamOnlineConfig()
    : QVSocialParamBase(kMsgId), _gameId(__String::create(kGameId)) {
    _gameId->retain();
}

QVSocialParamOnlineConfig::~QVSocialParamOnlineConfig() {
    CC_SAFE_RELEASE(_gameId);
}

__String* QVSocialParamOnlineConfig::getJsonString() {
    auto* data = __Dictionary::create();
    data->setObject(__String::create(kPlatform), "platform");
    data->setObject(__String::create(_gameId ? _gameId->getCString() : ""), "gameId");
    auto* root = __Dictionary::create();
    root->setObject(__String::createWithFormat("%d", getMsgId()), "msgId");
    root->setObject(data, "data");
    return quoveras::QVJSON::create()->write(root);
}
