#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cocos2d.h"
#include "network/HttpClient.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialParam.h"
#include "services/online/QVSocialRequest.h"
#include "services/online/QVSocialResponse.h"
#include "support/HttpTestServer.h"

USING_NS_CC;
using namespace cocos2d::network;

namespace {

const char* const kGoodAnswer =
    R"({"code":0,"errMsg":"ok","data":{"configs":{"RouletteVideoAdCoolTime":3,"RouletteVideoAdPlayMaxNumber":"6",)"
    R"("ShopVideoAdCoolTime":4,"ShopVideoAdPlayMaxNumber":5,"QVMysteryBoxParam":"1_20",)"
    R"("LanguageEnableParam":7,"LanguageEnableVersion":"2.0"}}})";

// A port nothing listens on: bound once, then closed.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

struct Outcome {
    std::string failure;
    QVSocialResponse* response = nullptr;
    int calls = 0;
};

class RecordingDelegate : public QVSocialRequestDelegate {
public:
    ~RecordingDelegate() { CC_SAFE_RELEASE(outcome.response); }
    void onRequestFailed(QVSocialRequest*, QVSocialError* error) override {
        ++outcome.calls;
        EXPECT_EQ(error->getCode(), 1);
        outcome.failure = error->getMessage()->getCString();
    }
    void onRequestFinished(QVSocialRequest*, QVSocialResponse* response) override {
        ++outcome.calls;
        outcome.response = response;
        response->retain();
    }
    Outcome outcome;
};

class OnlineConfigRequest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<HttpTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void TearDown() override {
        QVSocialRequest::setDefaultUrl("");
        HttpClient::destroyInstance();
        tick();
    }

    static void tick() { Director::getInstance()->mainLoop(1.0f / 60); }

    // Sends the online-configuration request to the address and waits for its one answer.
    static void send(const std::string& url, RecordingDelegate& delegate) {
        QVSocialRequest::setDefaultUrl(url);
        QVSocialRequest* request = QVSocialRequest::create(QVSocialParamOnlineConfig::create());
        request->setDelegate(&delegate);
        request->send();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (delegate.outcome.calls == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tick();
        }
        // Nothing else arrives later.
        for (int frame = 0; frame < 5; ++frame)
            tick();
        EXPECT_EQ(delegate.outcome.calls, 1) << url;
    }

    // What the server received in the last request, fetched with the engine's client.
    static std::string lastBodyReceived() {
        std::optional<std::string> body;
        auto* request = new HttpRequest();
        request->setRequestType(HttpRequest::Type::GET);
        request->setUrl(server->url("/last"));
        request->setResponseCallback([&body](HttpClient*, HttpResponse* response) {
            body.emplace(response->getResponseData()->begin(), response->getResponseData()->end());
        });
        HttpClient::getInstance()->send(request);
        request->release();
        while (!body)
            tick();
        return *body;
    }

    static std::unique_ptr<HttpTestServer> server;
};

std::unique_ptr<HttpTestServer> OnlineConfigRequest::server;

} // namespace

TEST(OnlineConfigRequestMessage, IsTheParametersMessageId) {
    EXPECT_EQ(QVSocialRequest::create(QVSocialParamOnlineConfig::create())->getMsgId(), 50010);
    EXPECT_EQ(QVSocialRequest::create(nullptr)->getMsgId(), 0);
}

TEST_F(OnlineConfigRequest, PostsTheJsonUnescapedAfterTheFormFieldName) {
    RecordingDelegate delegate;
    send(server->replyUrl(kGoodAnswer), delegate);
    EXPECT_EQ(lastBodyReceived(), R"(POST jsonStr={"msgId":"50010","data":{"platform":"1","gameId":"4"}})");
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 15);
}

TEST_F(OnlineConfigRequest, AGoodAnswerReachesTheDelegateWithItsConfiguration) {
    RecordingDelegate delegate;
    send(server->replyUrl(kGoodAnswer), delegate);
    auto* response = dynamic_cast<QVSocialResOnlineConfig*>(delegate.outcome.response);
    ASSERT_NE(response, nullptr) << delegate.outcome.failure;
    EXPECT_TRUE(response->isSuccess());
    EXPECT_EQ(response->getError()->getCode(), 0);
    EXPECT_STREQ(response->getError()->getMessage()->getCString(), "ok");
    QVSocialOnlineConfig* config = response->getOnlineConfig();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getRouletteVideoAdCoolTime(), 3);
    EXPECT_EQ(config->getRouletteVideoAdPlayMaxNumber(), 6);
    EXPECT_EQ(config->getShopVideoAdCoolTime(), 4);
    EXPECT_EQ(config->getShopVideoAdPlayMaxNumber(), 5);
    EXPECT_STREQ(config->getMysteryBoxParam()->getCString(), "1_20");
    EXPECT_STREQ(config->getLanguageEnableParam()->getCString(), "7");
    EXPECT_STREQ(config->getLanguageEnableVersion()->getCString(), "2.0");
}

TEST_F(OnlineConfigRequest, EveryFailureReachesTheDelegateWithItsMessage) {
    HttpClient::getInstance()->setTimeoutForRead(1);
    struct Case {
        std::string url;
        const char* message;
    } cases[] = {
        {server->url("/ok"), "Parser string to Dictionary failed!"},
        {server->replyUrl("[1,2]"), "Parser string to Dictionary failed!"},
        {server->replyUrl(""), "Parser string to Dictionary failed!"},
        {server->url("/status/500"), "Request Failed"},
        {server->url("/stall/5"), "Request Failed"},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", "Request Failed"},
        {"", "Request Failed"},
    };
    for (const Case& c : cases) {
        RecordingDelegate delegate;
        send(c.url, delegate);
        EXPECT_EQ(delegate.outcome.response, nullptr) << c.url;
        EXPECT_EQ(delegate.outcome.failure, c.message) << c.url;
    }
}

TEST_F(OnlineConfigRequest, AnAnswerWithoutDelegateIsDropped) {
    QVSocialRequest::setDefaultUrl(server->replyUrl(kGoodAnswer));
    QVSocialRequest::create(QVSocialParamOnlineConfig::create())->send();
    EXPECT_EQ(lastBodyReceived().rfind("POST jsonStr=", 0), 0u);
}
