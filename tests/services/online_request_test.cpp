/*
 * Checks the online-configuration request end to end against a local HttpTestServer. It covers the
 * body that is posted, how good answers, failures and oversized answers reach the delegate, and
 * which server values a held configuration accepts. The engine's HttpClient runs each transfer off
 * the main thread and delivers the answer during Director frames, so every wait here ticks frames
 * until the delegate or callback has run. Each value case sends a crafted answer, merges its
 * configuration into one holding non-default values, and checks which fields changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "cocos2d.h"
#include "network/HttpClient.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialParam.h"
#include "services/online/QVSocialRequest.h"
#include "services/online/QVSocialResponse.h"
#include "support/HttpTestServer.h"

USING_NS_CC;
using namespace cocos2d::network;

namespace {

// A complete good answer. RouletteVideoAdPlayMaxNumber is the quoted "6", so it also shows that a
// limit given as text is taken.
const char* const kGoodAnswer =
    R"({"code":0,"errMsg":"ok","data":{"configs":{"RouletteVideoAdCoolTime":3,"RouletteVideoAdPlayMaxNumber":"6",)"
    R"("ShopVideoAdCoolTime":4,"ShopVideoAdPlayMaxNumber":5,"QVMysteryBoxParam":"1_20",)"
    R"("LanguageEnableParam":"7","LanguageEnableVersion":"2.0"}}})";

// An answer whose four limits are the JSON value limit, the mystery-box text mysteryBox and the two
// language texts language; every value is JSON text as it stands.
std::string answerWith(const std::string& limit, const std::string& mysteryBox, const std::string& language) {
    return R"({"code":0,"errMsg":"","data":{"configs":{"RouletteVideoAdCoolTime":)" + limit +
           R"(,"RouletteVideoAdPlayMaxNumber":)" + limit + R"(,"ShopVideoAdCoolTime":)" + limit +
           R"(,"ShopVideoAdPlayMaxNumber":)" + limit + R"(,"QVMysteryBoxParam":)" + mysteryBox +
           R"(,"LanguageEnableParam":)" + language + R"(,"LanguageEnableVersion":)" + language + "}}}";
}

// The configuration held before an answer: no value a default, so a change shows.
QVSocialOnlineConfig* heldConfig() {
    auto* held = new QVSocialOnlineConfig();
    // Decoding sets all seven fields; the caller owns the one reference from new and releases it.
    held->decode(quoveras::QVCoder::create(dynamic_cast<__Dictionary*>(quoveras::QVJSON::create()->parse(
        R"({"RouletteVideoAdCoolTime":30,"RouletteVideoAdPlayMaxNumber":4,"ShopVideoAdCoolTime":20,)"
        R"("ShopVideoAdPlayMaxNumber":3,"QVMysteryBoxParam":"2_5","LanguageEnableParam":"1",)"
        R"("LanguageEnableVersion":"4"})"))));
    return held;
}

// calls counts delegate callbacks of either kind, so a test can check that exactly one arrived.
// response is set only on success.
struct Outcome {
    std::string failure;
    QVSocialResponse* response = nullptr;
    int calls = 0;
};

class RecordingDelegate : public QVSocialRequestDelegate {
public:
    // Releases the response retained in onRequestFinished; CC_SAFE_RELEASE skips it when the
    // request failed.
    ~RecordingDelegate() { CC_SAFE_RELEASE(outcome.response); }
    void onRequestFailed(QVSocialRequest*, QVSocialError* error) override {
        ++outcome.calls;
        // Every failure these tests cause carries code 1, whatever its message.
        EXPECT_EQ(error->getCode(), 1);
        outcome.failure = error->getMessage()->getCString();
    }
    void onRequestFinished(QVSocialRequest*, QVSocialResponse* response) override {
        ++outcome.calls;
        outcome.response = response;
        // Retained so the response survives the autorelease pool draining in later frames and can
        // still be checked after send returns.
        response->retain();
    }
    Outcome outcome;
};

class OnlineConfigRequest : public ::testing::Test {
protected:
    // One server serves the whole suite; it starts before the first test and stops after the last.
    static void SetUpTestSuite() { server = std::make_unique<HttpTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void TearDown() override {
        // Clearing the default URL and destroying the client keep one test's address and time-outs
        // from reaching the next test.
        QVSocialRequest::setDefaultUrl("");
        HttpClient::destroyInstance();
        tick();
    }

    // Runs one frame of 1/60 s. The client's answers reach their callbacks only during frames.
    static void tick() { Director::getInstance()->mainLoop(1.0f / 60); }

    // Sends the online-configuration request to the address and waits for its one answer: every
    // request ends, by its answer or by the client's own time-outs.
    static void send(const std::string& url, RecordingDelegate& delegate) {
        QVSocialRequest::setDefaultUrl(url);
        QVSocialRequest* request = QVSocialRequest::create(QVSocialParamOnlineConfig::create());
        request->setDelegate(&delegate);
        request->send();
        while (delegate.outcome.calls == 0) {
            // The 2 ms sleep gives the client's thread time between frames, so the loop does not
            // spin the main loop without pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tick();
        }
        // Nothing else arrives later.
        for (int frame = 0; frame < 5; ++frame)
            tick();
        // A second callback during the five extra frames would make this check fail.
        EXPECT_EQ(delegate.outcome.calls, 1) << url;
    }

    // What the server received in the last request, fetched with the engine's client.
    static std::string lastBodyReceived() {
        std::optional<std::string> body;
        // The request starts with one reference from new. The client keeps its own while sending,
        // so this one is released right after send.
        auto* request = new HttpRequest();
        request->setRequestType(HttpRequest::Type::GET);
        request->setUrl(server->url("/last"));
        // body is captured by reference. That stays valid because the function does not return
        // until the callback has filled it.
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

QVSocialOnlineConfig* configOf(const RecordingDelegate& delegate) {
    // Returns the answer's configuration, or null. When no online-configuration response arrived,
    // it records a test failure that shows the delegate's failure message.
    auto* response = dynamic_cast<QVSocialResOnlineConfig*>(delegate.outcome.response);
    EXPECT_NE(response, nullptr) << delegate.outcome.failure;
    return response ? response->getOnlineConfig() : nullptr;
}

} // namespace

TEST(OnlineConfigRequestMessage, IsTheParametersMessageId) {
    EXPECT_EQ(QVSocialRequest::create(QVSocialParamOnlineConfig::create())->getMsgId(), 50010);
    // A request without a parameter reports message id 0.
    EXPECT_EQ(QVSocialRequest::create(nullptr)->getMsgId(), 0);
}

TEST_F(OnlineConfigRequest, PostsTheJsonUnescapedAfterTheFormFieldName) {
    RecordingDelegate delegate;
    send(server->replyUrl(kGoodAnswer), delegate);
    // The server's /last endpoint gives the method followed by the raw body, so this shows the
    // JSON follows jsonStr= without URL encoding.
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

// Only the stalled answer gets a short read time-out: a busy machine may take longer than that over
// a real one.
TEST_F(OnlineConfigRequest, EveryFailureReachesTheDelegateWithItsMessage) {
    // Saved before any case changes it, so every case except the stall runs with the client's
    // usual read time-out.
    const int usualReadTimeout = HttpClient::getInstance()->getTimeoutForRead();
    // Parse failures cover a body that is not JSON, a JSON array, an empty body, and a good answer
    // followed by a NUL and more bytes; the last shows the whole body is parsed, not just the part
    // before the NUL. Transport failures cover a 500 status, a stalled reply, a closed port and an
    // empty address.
    struct Case {
        std::string url;
        const char* message;
        int readTimeout;
    } cases[] = {
        {server->url("/ok"), "Parser string to Dictionary failed!", usualReadTimeout},
        {server->replyUrl("[1,2]"), "Parser string to Dictionary failed!", usualReadTimeout},
        {server->replyUrl(""), "Parser string to Dictionary failed!", usualReadTimeout},
        {server->replyUrl(kGoodAnswer + std::string("\0garbage", 8)), "Parser string to Dictionary failed!",
         usualReadTimeout},
        {server->url("/status/500"), "Request Failed", usualReadTimeout},
        {server->url("/stall/300"), "Request Failed", 1},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", "Request Failed", usualReadTimeout},
        {"", "Request Failed", usualReadTimeout},
    };
    for (const Case& c : cases) {
        // Set for each case. TearDown destroys the client afterwards, so the one-second time-out
        // does not outlast this test.
        HttpClient::getInstance()->setTimeoutForRead(c.readTimeout);
        RecordingDelegate delegate;
        send(c.url, delegate);
        EXPECT_EQ(delegate.outcome.response, nullptr) << c.url;
        EXPECT_EQ(delegate.outcome.failure, c.message) << c.url;
    }
}

// A hostile or broken server's answer is cut off as it arrives: it neither fills the memory nor
// reaches the parser. The real answer is a few hundred bytes; a body of 64 KiB is still taken.
TEST_F(OnlineConfigRequest, AnOversizedOrEndlessAnswerIsCutAndFails) {
    // 65537 bytes is one byte past 64 KiB and fails, while 65536 bytes is taken below. The two
    // 100000000-byte answers fail the same way.
    for (const std::string& url : {server->paddedUrl(kGoodAnswer, 65537), server->url("/large/100000000"),
                                   server->url("/endless/100000000")}) {
        RecordingDelegate delegate;
        send(url, delegate);
        EXPECT_EQ(delegate.outcome.response, nullptr) << url;
        EXPECT_EQ(delegate.outcome.failure, "Request Failed") << url;
    }
    RecordingDelegate delegate;
    send(server->paddedUrl(kGoodAnswer, 65536), delegate);
    ASSERT_NE(configOf(delegate), nullptr);
    EXPECT_EQ(configOf(delegate)->getShopVideoAdCoolTime(), 4);
}

// Each value is sent for every key of its kind by the real server; what is refused keeps the value
// held before, as a missing key does. A limit is an integer in digits, as a number or a text.
TEST_F(OnlineConfigRequest, AnUnusableValueKeepsTheCurrentOne) {
    // Marks a limit that must keep its held value: cool times of 30 and 20, and play counts of 4
    // and 3.
    constexpr int kKept = -1;
    // Cool times accept whole numbers from 0 to 1440 and play counts from 0 to 100, written as
    // plain digits or as a quoted string of digits. So 1440 and 101 change only the cool times.
    // Exponents, fractions, signs, spaces, overflow and non-numbers change nothing, even when
    // their value is whole, such as 1e2 or 1440.000.
    const struct Case {
        std::string value;
        int coolTime;
        int playMax;
    } limits[] = {
        {"0", 0, 0},
        {"100", 100, 100},
        {R"("7")", 7, 7},
        {"1e2", kKept, kKept},
        {"1440", 1440, kKept},
        {"101", 101, kKept},
        {"1441", kKept, kKept},
        {"-5", kKept, kKept},
        {"3000000000", kKept, kKept},
        {"4294967295", kKept, kKept},
        {"-2147483649", kKept, kKept},
        {"1e10", kKept, kKept},
        {"123456789012345678901234567890", kKept, kKept},
        {"1e999", kKept, kKept},
        {"1.50e1", kKept, kKept},
        {"100e-2", kKept, kKept},
        {"0e-400", kKept, kKept},
        {"1440.000", kKept, kKept},
        {"2.5", kKept, kKept},
        {"1e-400", kKept, kKept},
        {"-1e-400", kKept, kKept},
        {"15e-1", kKept, kKept},
        {"1440.0000000000000000001", kKept, kKept},
        {"true", kKept, kKept},
        {R"("abc")", kKept, kKept},
        {R"("12abc")", kKept, kKept},
        {R"("")", kKept, kKept},
        {R"(" 7")", kKept, kKept},
        {R"("99999999999")", kKept, kKept},
        {"null", kKept, kKept},
        {"[]", kKept, kKept},
        {"{}", kKept, kKept},
    };
    for (const Case& c : limits) {
        RecordingDelegate delegate;
        // The mystery-box text "taken" shows that the answer itself was used. A kept limit is
        // therefore that value being refused, not the whole answer.
        send(server->replyUrl(answerWith(c.value, R"("taken")", R"("taken")")), delegate);
        QVSocialOnlineConfig* held = heldConfig();
        held->updateFrom(configOf(delegate));
        EXPECT_EQ(held->getRouletteVideoAdCoolTime(), c.coolTime == kKept ? 30 : c.coolTime) << c.value;
        EXPECT_EQ(held->getShopVideoAdCoolTime(), c.coolTime == kKept ? 20 : c.coolTime) << c.value;
        EXPECT_EQ(held->getRouletteVideoAdPlayMaxNumber(), c.playMax == kKept ? 4 : c.playMax) << c.value;
        EXPECT_EQ(held->getShopVideoAdPlayMaxNumber(), c.playMax == kKept ? 3 : c.playMax) << c.value;
        EXPECT_STREQ(held->getMysteryBoxParam()->getCString(), "taken")
            << "the answer was taken: " << c.value;
        held->release();
    }
}

// Server text goes into every save: anything but a JSON string, bytes that are not UTF-8, or more
// than a sane length, are refused and the text held before stays.
TEST_F(OnlineConfigRequest, TextThatIsNotUtf8OrTooLongKeepsTheCurrentOne) {
    // 256 bytes is the longest text taken; one byte more and the text is refused.
    const std::string longest(256, 'x');
    const struct Case {
        std::string json;
        const char* taken;
    } texts[] = {
        {R"("2_30")", "2_30"},
        {"12", nullptr},
        {"123456789012345678901234567890", nullptr},
        {"1e999", nullptr},
        {"true", nullptr},
        {"null", nullptr},
        {"\"\xe0\xb8\xa0\xe4\xb8\xad\xf0\x9f\x90\xb1\"", "\xe0\xb8\xa0\xe4\xb8\xad\xf0\x9f\x90\xb1"},
        {R"("\u00e9")", "\xc3\xa9"},
        {"\"" + longest + "\"", longest.c_str()},
        {"\"" + longest + "y\"", nullptr},
        {"\"\xff\"", nullptr},
        {"\"ab\x80\"", nullptr},
        {"\"\xc0\xaf\"", nullptr},
        {"\"\xed\xa0\x80\"", nullptr},
        {"\"\xf4\x90\x80\x80\"", nullptr},
        {"\"\xe2\x82\"", nullptr},
    };
    for (const Case& c : texts) {
        RecordingDelegate delegate;
        // The limit 9 is valid for both kinds, so a changed cool time shows the answer was used
        // even when every text is refused.
        send(server->replyUrl(answerWith("9", c.json, c.json)), delegate);
        QVSocialOnlineConfig* held = heldConfig();
        held->updateFrom(configOf(delegate));
        EXPECT_EQ(held->getShopVideoAdCoolTime(), 9) << "the answer was taken: " << c.json;
        EXPECT_STREQ(held->getMysteryBoxParam()->getCString(), c.taken ? c.taken : "2_5") << c.json;
        EXPECT_STREQ(held->getLanguageEnableParam()->getCString(), c.taken ? c.taken : "1") << c.json;
        EXPECT_STREQ(held->getLanguageEnableVersion()->getCString(), c.taken ? c.taken : "4") << c.json;
        held->release();
    }
}

TEST_F(OnlineConfigRequest, AnAnswerWithoutDelegateIsDropped) {
    // With no delegate set, the request is still posted, as the server's last body shows, and its
    // answer has no one to go to.
    QVSocialRequest::setDefaultUrl(server->replyUrl(kGoodAnswer));
    QVSocialRequest::create(QVSocialParamOnlineConfig::create())->send();
    EXPECT_EQ(lastBodyReceived().rfind("POST jsonStr=", 0), 0u);
}
