#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/records/DataSource.h"
#include "network/HttpClient.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialRequest.h"
#include "support/HttpTestServer.h"

USING_NS_CC;

namespace {

class DataSourceOnline : public TempDirTest {
protected:
    static void SetUpTestSuite() { server = std::make_unique<HttpTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override {
        TempDirTest::SetUp();
        FileUtils::getInstance()->setWritablePath(root.string());
    }
    void TearDown() override {
        network::HttpClient::destroyInstance();
        QVSocialRequest::setDefaultUrl("");
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    // Asks for the configuration and lets the answer arrive: a request queued after it is answered
    // after it, so once that one is, any answer to the configuration request has been delivered.
    static void request(const std::string& answer) {
        QVSocialRequest::setDefaultUrl(server->replyUrl(answer));
        DataSource::getInstance()->requestOnlineConfig();
        bool answered = false;
        auto* marker = new network::HttpRequest();
        marker->setRequestType(network::HttpRequest::Type::GET);
        marker->setUrl(server->url("/ok"));
        marker->setResponseCallback(
            [&answered](network::HttpClient*, network::HttpResponse*) { answered = true; });
        network::HttpClient::getInstance()->send(marker);
        marker->release();
        // Every request ends, by its answer or by the client's own time-outs.
        while (!answered) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Director::getInstance()->mainLoop(1.0f / 60);
        }
    }

    static std::unique_ptr<HttpTestServer> server;
};

std::unique_ptr<HttpTestServer> DataSourceOnline::server;

} // namespace

// Only what the answer holds is taken over; an answer without "configs" changes nothing (taken
// literally it would set every limit and cool-down to 0).
TEST_F(DataSourceOnline, TheAnswerIsTakenOverAsFarAsItGoesAndOnlyOncePerRun) {
    QVSocialOnlineConfig* config = DataSource::getInstance()->getOnlineConfig();
    request(R"({"code":1,"errMsg":"","data":{}})");
    EXPECT_EQ(config->getShopVideoAdCoolTime(), 10);
    EXPECT_EQ(config->getShopVideoAdPlayMaxNumber(), 8);

    DataSource::destroyInstance();
    config = DataSource::getInstance()->getOnlineConfig();
    request(R"({"code":0,"errMsg":"","data":{"configs":{"ShopVideoAdPlayMaxNumber":3}}})");
    EXPECT_EQ(config->getShopVideoAdPlayMaxNumber(), 3);
    EXPECT_EQ(config->getShopVideoAdCoolTime(), 10) << "a key the answer lacks keeps its value";
    EXPECT_EQ(config->getRouletteVideoAdCoolTime(), 10);

    request(R"({"data":{"configs":{"ShopVideoAdPlayMaxNumber":5}}})");
    EXPECT_EQ(config->getShopVideoAdPlayMaxNumber(), 3) << "one request per run";
}

// Records dropped while their answer is on its way (a test's or a restart's): the late answer finds
// no listener, and the next records' own request is taken over.
TEST_F(DataSourceOnline, AnAnswerLateForItsRecordsReachesNoOne) {
    QVSocialRequest::setDefaultUrl(
        server->replyUrl(R"({"data":{"configs":{"ShopVideoAdPlayMaxNumber":3}}})"));
    DataSource::getInstance()->requestOnlineConfig();
    DataSource::destroyInstance();

    // One network thread answers in order: once the second answer is in, the first has landed.
    QVSocialOnlineConfig* config = DataSource::getInstance()->getOnlineConfig();
    request(R"({"data":{"configs":{"ShopVideoAdPlayMaxNumber":5}}})");
    EXPECT_EQ(config->getShopVideoAdPlayMaxNumber(), 5);
}
