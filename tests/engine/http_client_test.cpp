/*
 * Runs HttpClient requests against a local test server shared by the whole suite, and records each
 * answer in an Outcome. makeRequest wires a callback that fills a caller's optional. Callbacks run
 * only when the main loop ticks, so tickUntil keeps ticking until every awaited optional is
 * filled. TearDown destroys the client singleton and ticks once, so each test starts with a new
 * client and its default settings.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "base/CCDirector.h"
#include "network/HttpClient.h"
#include "support/HttpTestServer.h"

USING_NS_CC;
using namespace cocos2d::network;
using Clock = std::chrono::steady_clock;

namespace {

// One frame of the main loop: the point where network callbacks are delivered.
void tickMainLoop() {
    Director::getInstance()->mainLoop(1.0f / 60);
}

// A plain copy of a response, taken inside the callback so the checks can run after it returns;
// thread and arrival record where, and in which order, it was delivered.
struct Outcome {
    bool succeed = false;
    long code = 0;
    std::string body;
    std::string header;
    std::string error;
    std::string tag;
    std::thread::id thread;
    int arrival = 0;
};

// Counts deliveries across the whole run and is never reset, so arrival numbers are only ever
// compared with each other.
int arrivals = 0;

Outcome outcomeOf(HttpResponse* response) {
    Outcome outcome;
    outcome.succeed = response->isSucceed();
    outcome.code = response->getResponseCode();
    outcome.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
    outcome.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
    outcome.error = response->getErrorBuffer();
    outcome.tag = response->getHttpRequest()->getTag();
    outcome.thread = std::this_thread::get_id();
    outcome.arrival = ++arrivals;
    return outcome;
}

class Http : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<HttpTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void TearDown() override {
        HttpClient::destroyInstance();
        tickMainLoop();
    }

    static HttpRequest* makeRequest(HttpRequest::Type type, const std::string& url,
                                    std::optional<Outcome>& into, const std::string& body = "") {
        // The new request holds one reference for its maker, and each caller releases it after
        // send.
        auto* request = new HttpRequest();
        request->setRequestType(type);
        request->setUrl(url);
        if (!body.empty()) request->setRequestData(body.data(), body.size());
        // The callback keeps a reference to the caller's optional, which therefore has to live
        // until the answer is delivered or dropped.
        request->setResponseCallback(
            [&into](HttpClient*, HttpResponse* response) { into = outcomeOf(response); });
        return request;
    }

    // Ticks the main loop until every outcome has arrived: the client ends every request, by its
    // answer or by its own time-outs, however busy the machine.
    static void tickUntil(std::initializer_list<const std::optional<Outcome>*> outcomes) {
        auto allArrived = [&] {
            for (auto* outcome : outcomes)
                if (!outcome->has_value()) return false;
            return true;
        };
        while (!allArrived()) {
            // Sleeping 2 ms between frames keeps the loop from spinning while the client's own
            // thread does the work.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            tickMainLoop();
        }
    }

    // Sends one request, waits for its answer and returns it; the test's reference is released
    // right after send, leaving the client holding the request.
    static Outcome fetch(HttpRequest::Type type, const std::string& url, const std::string& body = "") {
        std::optional<Outcome> outcome;
        HttpRequest* request = makeRequest(type, url, outcome, body);
        HttpClient::getInstance()->send(request);
        request->release();
        tickUntil({&outcome});
        EXPECT_TRUE(outcome.has_value()) << url;
        return outcome.value_or(Outcome{});
    }

    static std::unique_ptr<HttpTestServer> server;
};

std::unique_ptr<HttpTestServer> Http::server;

TEST_F(Http, DefaultTimeOutsAreTheEngines) {
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), 30);
    EXPECT_EQ(HttpClient::getInstance()->getTimeoutForRead(), 60);
}

TEST_F(Http, AnswersReachTheCallbackWithStatusBodyAndHeaders) {
    struct Case {
        HttpRequest::Type type;
        std::string path;
        std::string body;
        bool succeed;
        long code;
        std::string answer;
    };
    // The /echo path answers with the method, the X-Test value and the body joined by bars, so the
    // POST case expects "POST|x|" followed by its body. The 404 and 500 answers keep their codes
    // but count as failures, while 204 succeeds with an empty body.
    const Case cases[] = {
        {HttpRequest::Type::GET, "/ok", "", true, 200, "hello"},
        {HttpRequest::Type::POST, "/echo", "jsonStr={\"a\":\"1\"}", true, 200,
         "POST|x|jsonStr={\"a\":\"1\"}"},
        {HttpRequest::Type::PUT, "/echo", "put body", true, 200, "PUT|x|put body"},
        {HttpRequest::Type::DELETE, "/echo", "", true, 200, "DELETE|x|"},
        {HttpRequest::Type::GET, "/status/404", "", false, 404, "status 404"},
        {HttpRequest::Type::POST, "/status/500", "data", false, 500, "status 500"},
        {HttpRequest::Type::GET, "/status/204", "", true, 204, ""},
    };
    for (const Case& c : cases) {
        std::optional<Outcome> outcome;
        HttpRequest* request = makeRequest(c.type, server->url(c.path), outcome, c.body);
        request->setHeaders({"X-Test: x"});
        request->setTag(c.path);
        HttpClient::getInstance()->send(request);
        request->release();
        tickUntil({&outcome});
        ASSERT_TRUE(outcome) << c.path;
        EXPECT_EQ(outcome->succeed, c.succeed) << c.path;
        EXPECT_EQ(outcome->code, c.code) << c.path;
        EXPECT_EQ(outcome->body, c.answer) << c.path;
        EXPECT_EQ(outcome->tag, c.path);
        // rfind from position 0 can only match at the start, so this checks that the header text
        // begins with the status line.
        EXPECT_EQ(outcome->header.rfind("HTTP/1.", 0), 0u) << c.path;
        // The error text is empty exactly for the answers that succeed.
        EXPECT_EQ(outcome->error.empty(), c.succeed) << c.path;
    }
}

TEST_F(Http, ConnectFailureIsAFailedResponse) {
    Outcome outcome =
        fetch(HttpRequest::Type::GET, "http://127.0.0.1:" + std::to_string(closedPort()) + "/ok");
    // With no answer at all, the code is -1 and an error text is set instead.
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(Http, OnlyWebAddressesAreFetched) {
    // A file URL fails and yields no body, even where the named file exists.
    Outcome outcome = fetch(HttpRequest::Type::GET, "file:///etc/hostname");
    EXPECT_FALSE(outcome.succeed);
    EXPECT_TRUE(outcome.body.empty());
}

// The server would answer after far longer than the time-out, and the engine's default read time-out
// is a minute: failing within half of that is failing at the one second set.
TEST_F(Http, StalledServerFailsAtTheReadTimeOut) {
    HttpClient::getInstance()->setTimeoutForRead(1);
    auto started = Clock::now();
    Outcome outcome = fetch(HttpRequest::Type::GET, server->url("/stall/300"));
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    EXPECT_FALSE(outcome.succeed);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
    // 0.9 leaves room for timer rounding below the one second that was set.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 30.0);
}

TEST_F(Http, LargeBodyArrivesWhole) {
    constexpr size_t size = 5 * 1024 * 1024;
    Outcome outcome = fetch(HttpRequest::Type::GET, server->url("/large/" + std::to_string(size)));
    ASSERT_EQ(outcome.body.size(), size);
    EXPECT_EQ(outcome.body.substr(size - 6), "456789"); // the pattern continues to the very end
    EXPECT_TRUE(outcome.succeed);
}

// The limit counts the body, and holds the header lines to as many bytes on their own; an answer
// is cut as soon as it passes it, whether its length was announced or it never ends.
TEST_F(Http, AnAnswerPastItsSizeLimitIsCutAndFails) {
    // With the read time-out at 30 seconds, each failing case must still end with the size message
    // checked below, not with a time-out.
    HttpClient::getInstance()->setTimeoutForRead(30);
    constexpr size_t kLimit = 64 * 1024;
    const struct Case {
        std::string path;
        size_t limit;
        bool succeed;
    } cases[] = {
        {"/large/65536", kLimit, true},        {"/large/65537", kLimit, false},
        {"/endless/100000000", kLimit, false}, {"/headers/60000", kLimit, true},
        {"/headers/70000", kLimit, false},     {"/large/70000", 0, true},
    };
    // 65536 bytes is exactly the limit and passes, while 65537 is one over and fails. A limit of 0
    // lets 70000 bytes through, so 0 sets no limit. The header cases hold the header lines to the
    // same 65536.
    for (const Case& c : cases) {
        std::optional<Outcome> outcome;
        HttpRequest* request = makeRequest(HttpRequest::Type::GET, server->url(c.path), outcome);
        request->setMaxResponseSize(c.limit);
        HttpClient::getInstance()->send(request);
        request->release();
        tickUntil({&outcome});
        ASSERT_TRUE(outcome) << c.path << " was not cut";
        EXPECT_EQ(outcome->succeed, c.succeed) << c.path;
        EXPECT_EQ(outcome->error, c.succeed ? "" : "answer larger than 65536 bytes") << c.path;
        // With no limit there is no bound to hold the sizes to.
        if (c.limit != 0) {
            EXPECT_LE(outcome->body.size(), c.limit) << c.path;
            EXPECT_LE(outcome->header.size(), c.limit) << c.path;
        }
    }
}

// Queued requests run one after another: once the second reaches the server, the first one's answer
// is waiting for the main thread.
TEST_F(Http, CallbackRunsOnTheMainThreadOnlyWhenTheLoopTicks) {
    std::optional<Outcome> outcome, next;
    HttpRequest* request = makeRequest(HttpRequest::Type::GET, server->url("/ok?waiting"), outcome);
    HttpRequest* after = makeRequest(HttpRequest::Type::GET, server->url("/ok?after-waiting"), next);
    for (HttpRequest* queued : {request, after}) {
        HttpClient::getInstance()->send(queued);
        queued->release();
    }
    ASSERT_TRUE(server->waitForRequest("/ok?after-waiting"));
    EXPECT_FALSE(outcome) << "delivered without a tick of the main loop";
    tickUntil({&outcome, &next});
    ASSERT_TRUE(outcome);
    // The callback ran on the test's own thread, the one that ticked the loop.
    EXPECT_EQ(outcome->thread, std::this_thread::get_id());
}

TEST_F(Http, QueuedRequestsRunInOrderAndImmediateOnesBesideThem) {
    std::optional<Outcome> slow, queued, immediate;
    HttpRequest* first = makeRequest(HttpRequest::Type::GET, server->url("/stall/0.5"), slow);
    HttpRequest* second = makeRequest(HttpRequest::Type::GET, server->url("/ok"), queued);
    HttpRequest* third = makeRequest(HttpRequest::Type::GET, server->url("/ok"), immediate);
    HttpClient::getInstance()->send(first);
    HttpClient::getInstance()->send(second);
    // The immediate request does not join the queue, so it runs while the first request's
    // half-second stall holds the second back.
    HttpClient::getInstance()->sendImmediate(third);
    for (HttpRequest* request : {first, second, third})
        request->release();

    tickUntil({&slow, &queued, &immediate});
    ASSERT_TRUE(slow && queued && immediate);
    EXPECT_LT(immediate->arrival, slow->arrival) << "an immediate request does not wait for the queue";
    EXPECT_LT(slow->arrival, queued->arrival) << "the queue runs one request at a time";
}

TEST_F(Http, AnswersFollowADirectorMadeAfresh) {
    EXPECT_TRUE(fetch(HttpRequest::Type::GET, server->url("/ok")).succeed);
    Director::getInstance()->end();
    // The second fetch succeeding shows that answers reach the new director's loop.
    Director::getInstance()->mainLoop(); // the old director goes; the next tick runs a new one
    EXPECT_TRUE(fetch(HttpRequest::Type::GET, server->url("/ok")).succeed);
}

// A callback object in the engine's older style: a target and its selector.
struct Listener : public Ref {
    // Counts live instances, so the test can see when the request frees its listener.
    static int alive;
    int answers = 0;
    Listener() { ++alive; }
    ~Listener() override { --alive; }
    // A success adds 1 and a failure 100; the loop below sees this value only while the listener
    // lives, and there it must still be 0.
    void onResponse(HttpClient*, HttpResponse* response) { answers += response->isSucceed() ? 1 : 100; }
};
int Listener::alive = 0;

TEST_F(Http, TargetAndRequestAreKeptUntilTheCallbackAndReleasedAfter) {
    auto* listener = new Listener();
    auto* request = new HttpRequest();
    request->setRequestType(HttpRequest::Type::POST);
    request->setUrl(server->url("/echo"));
    request->setResponseCallback(listener, httpresponse_selector(Listener::onResponse));
    listener->release(); // the request is its only owner now
    ASSERT_EQ(Listener::alive, 1);
    HttpClient::getInstance()->send(request);
    request->release(); // and the client the request's

    // Each pass checks alive before it touches the listener, because the listener is deleted once
    // its one callback has run.
    while (Listener::alive == 1) {
        ASSERT_EQ(listener->answers, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        tickMainLoop();
    }
    EXPECT_EQ(Listener::alive, 0) << "the target goes with the request after its one callback";
}

// The /ok answer is queued before the stalled request: once that one reaches the server, the answer
// waits for a tick and the stall is in flight. Waiting for the network would take the engine's read
// time-out of a minute.
TEST_F(Http, DestroyingTheClientAbortsRequestsInFlightAndDropsTheirCallbacks) {
    std::optional<Outcome> stalled, delivered;
    HttpRequest* done = makeRequest(HttpRequest::Type::GET, server->url("/ok"), delivered);
    HttpRequest* request = makeRequest(HttpRequest::Type::GET, server->url("/stall/300?aborted"), stalled);
    // The extra reference keeps the request alive after the client lets go of it, so its count can
    // be read below.
    request->retain(); // watched by the test
    HttpClient::getInstance()->send(done);
    HttpClient::getInstance()->send(request);
    request->release();
    done->release();
    ASSERT_TRUE(server->waitForRequest("/stall/300?aborted"));

    auto started = Clock::now();
    HttpClient::destroyInstance();
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    // This is far below the minute the stalled read would take, so the transfer was aborted, not
    // waited out.
    EXPECT_LT(seconds, 30.0);
    EXPECT_EQ(request->getReferenceCount(), 1u) << "the client let go of the request";
    // This tick would deliver anything queued for the main thread; both optionals staying empty
    // shows that both answers were dropped.
    tickMainLoop();
    EXPECT_FALSE(stalled);
    EXPECT_FALSE(delivered) << "an answer for a client that is gone is dropped";
    request->release();

    EXPECT_TRUE(fetch(HttpRequest::Type::GET, server->url("/ok")).succeed) << "a new client works";
}

TEST_F(Http, ExitingWithARequestInFlightNeitherHangsNorCrashes) {
    // The threadsafe style runs the block in a fresh run of the test binary, so the child makes
    // its own client and request.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit code 3 means std::exit ran with the request still in flight, while 4 marks a server
    // that never saw the request; a hang or crash during exit gives neither.
    EXPECT_EXIT(
        {
            std::optional<Outcome> never;
            HttpRequest* request = makeRequest(HttpRequest::Type::GET, server->url("/stall/300?exit"), never);
            HttpClient::getInstance()->send(request);
            request->release();
            if (!server->waitForRequest("/stall/300?exit")) std::exit(4);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
