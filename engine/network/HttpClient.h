#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/MainThreadPoster.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"

NS_CC_BEGIN

namespace network {

class HttpWorker;
struct HttpResult;

// Sends requests on one network thread and calls each request's callback on the main thread, at the
// scheduler's next tick after the answer came. The client keeps every request it was given (and so
// its callback target) until that callback has run.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Aborts the requests in flight and drops their callbacks; returns without waiting on the network.
    static void destroyInstance();

    // Queued: requests sent this way run one at a time, in order.
    void send(HttpRequest* request);
    // Runs at once, beside the queue.
    void sendImmediate(HttpRequest* request);

    // In seconds; a request takes the values current when it is sent.
    void setTimeoutForConnect(int value) { _timeoutForConnect = value; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    void setTimeoutForRead(int value) { _timeoutForRead = value; }
    int getTimeoutForRead() const { return _timeoutForRead; }

private:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void start(HttpRequest* request, bool immediate);
    void deliver(HttpResult& result);
    static void stopNetworkAtExit();

    int _timeoutForConnect = 30;
    int _timeoutForRead = 60;
    std::uint64_t _lastRequestId = 0;
    // Retained until their callbacks run; main thread only.
    std::unordered_map<std::uint64_t, HttpRequest*> _inFlight;
    // Results posted to the main thread are dropped once the client is gone.
    MainThreadPoster _mainThread;
    // After the poster, so that it is joined before the poster goes.
    std::unique_ptr<HttpWorker> _worker;
};

} // namespace network

NS_CC_END
