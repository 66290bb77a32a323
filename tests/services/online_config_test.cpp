/*
 * Checks the online-configuration message pieces without a network: the request parameter's JSON,
 * how a raw answer is parsed into a response chosen by message id, and how QVSocialOnlineConfig
 * saves and loads itself through a QVCoder. Configurations read with createFromJson are merged
 * into a held one with updateFrom. Only the keys that actually carry a value change the held one.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialParam.h"
#include "services/online/QVSocialResponse.h"

USING_NS_CC;

namespace {

__Dictionary* parseObject(const char* json) {
    // Returns null when the text is not a JSON object, because the cast then fails.
    return dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(json));
}

} // namespace

TEST(OnlineConfigParam, RendersTheRequestJsonCompactWithStringValues) {
    QVSocialParamOnlineConfig* param = QVSocialParamOnlineConfig::create();
    EXPECT_EQ(param->getMsgId(), 50010);
    // Every value goes out as a JSON string, including the message id and the numeric platform and
    // game ids, and the output has no spaces.
    EXPECT_EQ(param->getJsonString()->_string, R"({"msgId":"50010","data":{"platform":"1","gameId":"4"}})");
}

TEST(OnlineConfigResponse, ParsingChecksItsInputsAndPicksTheResponseByMessageId) {
    QVSocialError* error = nullptr;
    EXPECT_EQ(
        QVSocialResponse::parseResponse(std::string_view(), QVSocialParamOnlineConfig::create(), &error),
        nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->getMessage()->getCString(), "Parser null param");
    error = nullptr;
    // Both an empty body and a null parameter fail the same way: null is returned and the error is
    // filled in.
    EXPECT_EQ(QVSocialResponse::parseResponse("{}", nullptr, &error), nullptr);
    EXPECT_STREQ(error->getMessage()->getCString(), "Parser null param");

    struct OtherParam : QVSocialParamBase {
        // With message id 7, the parser builds a plain QVSocialResponse that carries only the code
        // and message.
        OtherParam() : QVSocialParamBase(7) {}
        __String* getJsonString() override { return nullptr; }
    };
    auto* other = new OtherParam();
    error = nullptr;
    QVSocialResponse* plain = QVSocialResponse::parseResponse(R"({"code":2})", other, &error);
    other->release();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(dynamic_cast<QVSocialResOnlineConfig*>(plain), nullptr);
    EXPECT_EQ(plain->getError()->getCode(), 2);
    EXPECT_STREQ(plain->getError()->getMessage()->getCString(), "0") << "a missing errMsg reads 0";
}

// The server's answer is taken over only as far as it goes: an answer whose "data" has no "configs"
// carries no configuration, and a key missing from "configs" keeps the value already held. Taking
// such an answer literally would set every limit and cool-down to 0 and make store videos unlimited.
TEST(OnlineConfig, AnIncompleteAnswerKeepsTheValuesItLacks) {
    for (const char* answer : {R"({"code":0,"errMsg":"","data":{}})", R"({"code":0,"data":{"configs":[1]}})",
                               R"({"code":0,"errMsg":""})"}) {
        auto* response = QVSocialResOnlineConfig::create(parseObject(answer));
        EXPECT_EQ(response->getOnlineConfig(), nullptr) << answer;
    }

    auto* saved = new QVSocialOnlineConfig();
    auto* coder = quoveras::QVCoder::create(parseObject(
        R"({"RouletteVideoAdCoolTime":30,"RouletteVideoAdPlayMaxNumber":4,"ShopVideoAdCoolTime":20,)"
        R"("ShopVideoAdPlayMaxNumber":3,"QVMysteryBoxParam":"2_5","LanguageEnableParam":"1"})"));
    saved->decode(coder);
    // The partial answer carries one limit, one new text and a null mystery-box value. The null
    // counts as missing, so "2_5" stays.
    auto* partial = QVSocialOnlineConfig::createFromJson(parseObject(
        R"({"configs":{"ShopVideoAdCoolTime":12,"LanguageEnableVersion":"3","QVMysteryBoxParam":null}})"));
    ASSERT_NE(partial, nullptr);
    saved->updateFrom(partial);
    EXPECT_EQ(saved->getRouletteVideoAdCoolTime(), 30);
    EXPECT_EQ(saved->getRouletteVideoAdPlayMaxNumber(), 4);
    EXPECT_EQ(saved->getShopVideoAdCoolTime(), 12);
    EXPECT_EQ(saved->getShopVideoAdPlayMaxNumber(), 3);
    EXPECT_STREQ(saved->getMysteryBoxParam()->getCString(), "2_5");
    EXPECT_STREQ(saved->getLanguageEnableParam()->getCString(), "1");
    EXPECT_STREQ(saved->getLanguageEnableVersion()->getCString(), "3");
    EXPECT_EQ(saved->getLanguageEnableVersion(), partial->getLanguageEnableVersion()) << "strings are shared";
    saved->release();
}

TEST(OnlineConfig, StartsWithDefaultsAndRoundTripsThroughItsCoder) {
    auto* config = new QVSocialOnlineConfig();
    // The defaults are cool times of 10, play counts of 8 and the mystery-box text "0_10".
    EXPECT_EQ(config->getRouletteVideoAdCoolTime(), 10);
    EXPECT_EQ(config->getRouletteVideoAdPlayMaxNumber(), 8);
    EXPECT_EQ(config->getShopVideoAdCoolTime(), 10);
    EXPECT_EQ(config->getShopVideoAdPlayMaxNumber(), 8);
    EXPECT_STREQ(config->getMysteryBoxParam()->getCString(), "0_10");

    config->updateFrom(QVSocialOnlineConfig::createFromJson(parseObject(
        R"({"configs":{"RouletteVideoAdCoolTime":1,"RouletteVideoAdPlayMaxNumber":2,"ShopVideoAdCoolTime":3,)"
        R"("ShopVideoAdPlayMaxNumber":4,"QVMysteryBoxParam":"a","LanguageEnableParam":"b","LanguageEnableVersion":"c"}})")));
    auto* coder = new quoveras::QVCoder();
    // encode writes all seven keys in a fixed order, the four limits first as plain numbers and
    // then the three texts.
    config->encode(coder);
    EXPECT_EQ(
        quoveras::QVJSON::create()->write(coder->getDictionary())->_string,
        R"({"RouletteVideoAdCoolTime":1,"RouletteVideoAdPlayMaxNumber":2,"ShopVideoAdCoolTime":3,)"
        R"("ShopVideoAdPlayMaxNumber":4,"QVMysteryBoxParam":"a","LanguageEnableParam":"b","LanguageEnableVersion":"c"})");

    auto* copy = new QVSocialOnlineConfig();
    copy->decode(coder);
    EXPECT_EQ(copy->getShopVideoAdPlayMaxNumber(), 4);
    EXPECT_STREQ(copy->getLanguageEnableVersion()->getCString(), "c");

    auto* old = new QVSocialOnlineConfig();
    // A save that lacks most keys loads the defaults for them, for example 8 and "0_10". The one
    // key it has, ShopVideoAdCoolTime, takes 5.
    old->decode(quoveras::QVCoder::create(parseObject(R"({"ShopVideoAdCoolTime":5})")));
    EXPECT_STREQ(old->getMysteryBoxParam()->getCString(), "0_10") << "a save without the key";
    EXPECT_EQ(old->getShopVideoAdCoolTime(), 5);
    EXPECT_EQ(old->getShopVideoAdPlayMaxNumber(), 8);
    // Only the objects made with new are released here; the dictionaries and coders from create
    // are left to the autorelease pool.
    for (auto* record : {config, copy, old})
        record->release();
    coder->release();
}
