#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/HttpRequest.h"

NS_CC_BEGIN

namespace network {

// A request as plain data, copied on the main thread: the worker never touches engine objects.
struct HttpJob {
    std::uint64_t id = 0;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutSeconds = 0;
    long readTimeoutSeconds = 0;
    // 0: no limit.
    size_t maxResponseBytes = 0;
};

struct HttpResult {
    std::uint64_t id = 0;
    bool succeeded = false;
    long responseCode = -1;
    std::vector<char> data;
    std::vector<char> header;
    std::string error;
};

// One network thread running libcurl transfers: queued jobs one after another in order, immediate
// jobs at once beside them. Each finished job goes to the delivery function on this thread.
// Destruction aborts what is running and returns without waiting for any time-out.
class HttpWorker {
public:
    using Delivery = std::function<void(HttpResult)>;

    explicit HttpWorker(Delivery deliver);
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void enqueue(HttpJob job);
    void startNow(HttpJob job);

private:
    struct Transfer;

    void add(HttpJob job, bool queued);
    void run();
    void startWaitingJobs();
    // Delivers every finished transfer; true when there was one.
    bool finishDoneTransfers();

    Delivery _deliver;
    CURLM* _multi;
    std::mutex _mutex;
    std::deque<HttpJob> _queued;
    std::vector<HttpJob> _immediate;
    bool _stopping = false;
    // Touched by the network thread only.
    std::vector<std::unique_ptr<Transfer>> _running;
    bool _queuedRunning = false;
    std::thread _thread;
};

} // namespace network

NS_CC_END
