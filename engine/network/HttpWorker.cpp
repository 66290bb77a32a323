/*
 * Runs HTTP transfers for the client on one background thread through a libcurl multi handle.
 * enqueue and startNow append jobs under the mutex and wake the thread. The thread's loop turns
 * waiting jobs into Transfers, drives them with curl_multi_perform, and hands each finished result
 * to the delivery callback on that same thread. Immediate jobs all start at once, while queued
 * jobs run one at a time in arrival order, gated by _queuedRunning, which only the thread touches.
 * The destructor stops and joins the thread; waiting jobs and running transfers are dropped
 * without delivery.
 */
#include "network/HttpWorker.h"

#include <algorithm>

NS_CC_BEGIN

namespace network {

namespace {

// Idle wait between looks at the job lists; new jobs and shutdown wake the thread at once.
constexpr int kIdlePollMilliseconds = 60 * 1000;

} // namespace

// One job's libcurl easy handle, with the buffers and header list it writes to or reads from; it
// must outlive its membership in the multi handle.
struct HttpWorker::Transfer {
    HttpJob job;
    HttpResult result;
    bool queued = false;
    // Null when libcurl cannot make a handle; startWaitingJobs then reports the job as failed.
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    // Zeroed so that finish can tell whether libcurl wrote a message.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    Transfer(HttpJob&& from, bool isQueued) : job(std::move(from)), queued(isQueued) { result.id = job.id; }
    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // libcurl's writers of the body and the header lines; a short count aborts the transfer.
    static size_t appendBody(char* data, size_t size, size_t count, void* transfer);
    static size_t appendHeader(char* data, size_t size, size_t count, void* transfer);
    // False, keeping nothing, once the body, or the header lines on their own, have grown past the
    // answer's limit.
    bool take(std::vector<char>& into, const char* data, size_t size);
    void configure();
    void setMethod();
    void finish(CURLcode code);
};

// Returning anything but size * count makes libcurl stop the transfer with a write error.
size_t HttpWorker::Transfer::appendBody(char* data, size_t size, size_t count, void* transfer) {
    auto* self = static_cast<Transfer*>(transfer);
    return self->take(self->result.data, data, size * count) ? size * count : 0;
}

size_t HttpWorker::Transfer::appendHeader(char* data, size_t size, size_t count, void* transfer) {
    auto* self = static_cast<Transfer*>(transfer);
    return self->take(self->result.header, data, size * count) ? size * count : 0;
}

bool HttpWorker::Transfer::take(std::vector<char>& into, const char* data, size_t size) {
    // What was taken never passes the limit, so the subtraction cannot wrap.
    if (job.maxResponseBytes != 0 && size > job.maxResponseBytes - into.size()) {
        tooLarge = true;
        return false;
    }
    into.insert(into.end(), data, data + size);
    return true;
}

void HttpWorker::Transfer::configure() {
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    // Only the web: a redirect or a configured address must not reach files or other protocols.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, as use from a background thread requires.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, job.connectTimeoutSeconds);
    // The read time-out bounds the whole transfer, as the engine's does.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, job.readTimeoutSeconds);
    // libcurl writes here during the transfer, so the buffer lives in the Transfer beside the
    // handle.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // A body announced larger than the limit is refused before any of it comes.
    if (job.maxResponseBytes != 0)
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxResponseBytes));
    // The list stays in headers and is freed only in the destructor, after the handle, because
    // libcurl reads it while the transfer runs.
    for (const std::string& line : job.headers)
        headers = curl_slist_append(headers, line.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    setMethod();
}

void HttpWorker::Transfer::setMethod() {
    auto sendBody = [this] {
        // The size is set first so the body may hold zero bytes or embedded zeros. libcurl does
        // not copy POSTFIELDS, and job.body lives as long as the Transfer; an empty body passes ""
        // rather than null.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? "" : job.body.data());
    };
    // Redirects are followed only for DELETE and the types in default, not for POST or PUT.
    switch (job.type) {
    case HttpRequest::Type::POST:
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        sendBody();
        break;
    case HttpRequest::Type::PUT:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        sendBody();
        break;
    case HttpRequest::Type::DELETE:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        break;
    default:
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        break;
    }
}

// Success is a completed transfer with a 2xx status; the body is kept for any status.
void HttpWorker::Transfer::finish(CURLcode code) {
    // tooLarge is checked first because a refused chunk surfaces only as a write error;
    // CURLE_FILESIZE_EXCEEDED comes from a size announced in advance.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "answer larger than " + std::to_string(job.maxResponseBytes) + " bytes";
        return;
    }
    if (code != CURLE_OK) {
        // Prefers libcurl's detailed message and falls back to the generic text for the code.
        result.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return;
    }
    // Read only for completed transfers; a 404 with a body lands here with succeeded false and the
    // body kept.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.responseCode);
    result.succeeded = result.responseCode >= 200 && result.responseCode < 300;
    if (!result.succeeded) result.error = "HTTP status " + std::to_string(result.responseCode);
}

HttpWorker::HttpWorker(Delivery deliver) : _deliver(std::move(deliver)), _multi(curl_multi_init()) {
    // Started in the body, after the delivery callback and the multi handle are set, since run
    // uses both at once.
    _thread = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    {
        // The flag is set under the same lock the loop checks it under, and the wakeup breaks a
        // pending poll so the thread sees it without the one-minute wait.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    curl_multi_wakeup(_multi);
    _thread.join();
    // Cleaned up only after join, once no thread uses the multi handle.
    curl_multi_cleanup(_multi);
}

void HttpWorker::enqueue(HttpJob job) {
    add(std::move(job), true);
}
void HttpWorker::startNow(HttpJob job) {
    add(std::move(job), false);
}

void HttpWorker::add(HttpJob job, bool queued) {
    {
        std::lock_guard lock(_mutex);
        if (queued)
            _queued.push_back(std::move(job));
        else
            _immediate.push_back(std::move(job));
    }
    // Called outside the lock; it interrupts curl_multi_poll so the job starts without waiting out
    // the idle period.
    curl_multi_wakeup(_multi);
}

void HttpWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(_mutex);
            // Checked at the top of each round, so a stop ends the loop before new jobs start.
            if (_stopping) break;
        }
        startWaitingJobs();
        int stillRunning = 0;
        curl_multi_perform(_multi, &stillRunning);
        // A finished queued job lets the next one start without waiting.
        if (finishDoneTransfers()) continue;
        curl_multi_poll(_multi, nullptr, 0, kIdlePollMilliseconds, nullptr);
    }
    // Handles leave the multi handle before clear destroys their Transfers, which cleans up each
    // easy handle; no result is delivered for them.
    for (auto& transfer : _running)
        curl_multi_remove_handle(_multi, transfer->easy);
    _running.clear();
}

void HttpWorker::startWaitingJobs() {
    std::vector<HttpJob> jobs;
    // Set when the one queued job is taken; that job is always the last entry in jobs.
    bool nextIsQueued = false;
    {
        std::lock_guard lock(_mutex);
        jobs.swap(_immediate);
        // At most one queued job runs at a time; the next one waits until finishDoneTransfers
        // clears _queuedRunning.
        if (!_queuedRunning && !_queued.empty()) {
            jobs.push_back(std::move(_queued.front()));
            _queued.pop_front();
            nextIsQueued = true;
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        // With two immediate jobs and one queued job, jobs has three entries and only i = 2 is
        // marked queued.
        bool queued = nextIsQueued && i + 1 == jobs.size();
        auto transfer = std::make_unique<Transfer>(std::move(jobs[i]), queued);
        if (transfer->easy) transfer->configure();
        // A job that cannot start is delivered at once as failed; _queuedRunning stays false, so
        // the next queued job is tried on the next round.
        if (!transfer->easy || curl_multi_add_handle(_multi, transfer->easy) != CURLM_OK) {
            transfer->result.error = "could not start the transfer";
            _deliver(std::move(transfer->result));
            continue;
        }
        _queuedRunning = _queuedRunning || queued;
        _running.push_back(std::move(transfer));
    }
}

bool HttpWorker::finishDoneTransfers() {
    bool finished = false;
    int waiting = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &waiting)) {
        // Only completion messages are handled.
        if (message->msg != CURLMSG_DONE) continue;
        auto done = std::find_if(_running.begin(), _running.end(),
                                 [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
        // Messages for handles not in _running are skipped.
        if (done == _running.end()) continue;
        std::unique_ptr<Transfer> transfer = std::move(*done);
        _running.erase(done);
        transfer->finish(message->data.result);
        // Removed from the multi handle before the Transfer goes out of scope and cleans up its
        // easy handle.
        curl_multi_remove_handle(_multi, transfer->easy);
        // Frees the queue slot; the true returned below makes run start the next job without
        // polling.
        if (transfer->queued) _queuedRunning = false;
        _deliver(std::move(transfer->result));
        finished = true;
    }
    return finished;
}

} // namespace network

NS_CC_END
