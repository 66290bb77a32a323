// The main thread's work on a configuration answer: parsing it and taking it over, as the game does
// in one frame when the answer arrives. Answers are cut at the request's size limit, so each shape
// here is the largest answer that gets through, built to be as costly as its shape allows.
#include <benchmark/benchmark.h>

#include <string>

#include "cocos2d.h"
#include "services/online/QVSocialOnlineConfig.h"
#include "services/online/QVSocialParam.h"
#include "services/online/QVSocialRequest.h"
#include "services/online/QVSocialResponse.h"

USING_NS_CC;

namespace {

constexpr size_t kAnswerBytes = QVSocialRequest::kMaxAnswerBytes;

// Repeats the piece inside the prefix and suffix while the whole stays within the limit.
std::string filled(const std::string& prefix, const std::string& piece, const std::string& suffix) {
    std::string text = prefix;
    while (text.size() + piece.size() + suffix.size() <= kAnswerBytes)
        text += piece;
    return text + suffix;
}

const std::string kHead = R"({"code":0,"errMsg":"","data":{"configs":{"ShopVideoAdCoolTime":5,)";

std::string answerOfShape(int shape) {
    switch (shape) {
    case 0: // the real answer, padded with spaces
        return filled(kHead, " ", R"("QVMysteryBoxParam":"0_10"}}})");
    case 1: // as many small numbers as fit
        return filled(kHead + R"("n":[)", "0,", "0]}}}");
    case 2: // numbers too large for an int
        return filled(kHead + R"("n":[)", "4294967295,", "0]}}}");
    case 3: // one long text, every character an escape
        return filled(kHead + R"("QVMysteryBoxParam":")", R"(\u00e9)", R"("}}})");
    case 4: // the same key again and again
        return filled(kHead, R"("ShopVideoAdCoolTime":7,)", R"("z":0}}})");
    default: { // as many distinct keys as fit
        std::string text = kHead;
        for (int i = 0; text.size() < kAnswerBytes - 64; ++i)
            text += "\"k" + std::to_string(i) + "\":0,";
        return text + R"("z":0}}})";
    }
    }
}

const char* const kShapeNames[] = {"padded", "numbers", "longNumbers", "escapes", "sameKey", "keys"};

void BM_TakeOverAnswer(benchmark::State& state) {
    const std::string answer = answerOfShape(static_cast<int>(state.range(0)));
    auto* param = QVSocialParamOnlineConfig::create();
    param->retain();
    auto* held = new QVSocialOnlineConfig();
    for (auto _ : state) {
        QVSocialError* error = nullptr;
        auto* response =
            dynamic_cast<QVSocialResOnlineConfig*>(QVSocialResponse::parseResponse(answer, param, &error));
        if (!response || !response->getOnlineConfig()) state.SkipWithError("the answer did not parse");
        held->updateFrom(response ? response->getOnlineConfig() : nullptr);
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetLabel(kShapeNames[state.range(0)]);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
    held->release();
    param->release();
}
BENCHMARK(BM_TakeOverAnswer)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
