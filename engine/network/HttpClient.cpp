#include "network/HttpClient.h"

#include <cstdlib>
#include <mutex>
#include <utility>

#include "base/CCDirector.h"
#include "network/HttpWorker.h"

NS_CC_BEGIN

namespace network {

namespace {

HttpClient* sharedClient = nullptr;

} // namespace

HttpClient* HttpClient::getInstance() {
    if (!sharedClient) sharedClient = new HttpClient();
    return sharedClient;
}

void HttpClient::destroyInstance() {
    HttpClient* client = sharedClient;
    sharedClient = nullptr;
    delete client;
}

HttpClient::HttpClient() {
    static std::once_flag curlStarted;
    std::call_once(curlStarted, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Registered after curl (and the TLS library it starts) so that it runs before their own
        // exit handlers: the network thread must not outlive them.
        std::atexit(stopNetworkAtExit);
    });
    _worker = std::make_unique<HttpWorker>([this](HttpResult result) {
        _mainThread.post([this, result = std::move(result)]() mutable { deliver(result); });
    });
}

HttpClient::~HttpClient() {
    _worker.reset();
    for (auto& [id, request] : _inFlight)
        request->release();
}

void HttpClient::stopNetworkAtExit() {
    // Objects are not released this late: their destructors may reach what exit already tore down.
    if (sharedClient) sharedClient->_worker.reset();
}

void HttpClient::send(HttpRequest* request) {
    start(request, false);
}
void HttpClient::sendImmediate(HttpRequest* request) {
    start(request, true);
}

void HttpClient::start(HttpRequest* request, bool immediate) {
    if (!request || !_worker) return;
    // Answers go to the director running when the last request was sent: a director ended and made
    // afresh since then brings a new scheduler.
    _mainThread.useScheduler(Director::getInstance()->getScheduler());
    request->retain();
    HttpJob job;
    job.id = ++_lastRequestId;
    job.type = request->getRequestType();
    job.url = request->getUrl();
    if (request->getRequestData())
        job.body.assign(request->getRequestData(), request->getRequestData() + request->getRequestDataSize());
    job.headers = request->getHeaders();
    job.maxResponseBytes = request->getMaxResponseSize();
    job.connectTimeoutSeconds = _timeoutForConnect;
    job.readTimeoutSeconds = _timeoutForRead;
    _inFlight.emplace(job.id, request);
    if (immediate)
        _worker->startNow(std::move(job));
    else
        _worker->enqueue(std::move(job));
}

void HttpClient::deliver(HttpResult& result) {
    auto found = _inFlight.find(result.id);
    if (found == _inFlight.end()) return;
    HttpRequest* request = found->second;
    _inFlight.erase(found);

    auto* response = new HttpResponse(request);
    response->setSucceed(result.succeeded);
    response->setResponseCode(result.responseCode);
    response->setErrorBuffer(result.error.c_str());
    response->getResponseHeader()->swap(result.header);
    response->getResponseData()->swap(result.data);
    response->setResponseDataString(response->getResponseData()->data(), response->getResponseData()->size());
    // The callback may destroy this client: nothing below touches it.
    if (const ccHttpRequestCallback& callback = request->getCallback())
        callback(this, response);
    else if (request->getTarget() && request->getSelector())
        (request->getTarget()->*request->getSelector())(this, response);
    response->release();
    request->release();
}

} // namespace network

NS_CC_END
