// Property-list reader: any bytes read as a tree or as nothing, never crash; and whatever reads, once
// written (through values or through the old container objects), reads back to exactly the same document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cocos2d.h"
#include "platform/CCPlist.h"

USING_NS_CC;

namespace {

void expectStableRewrite(const std::optional<plist::Node>& written, const char* path) {
    if (!written) return;
    std::string text = plist::serialize(*written);
    auto reread = plist::parse(text.data(), text.size());
    if (!reread || plist::serialize(*reread) != text) {
        std::fprintf(stderr, "a document written through %s did not read back the same:\n%s\n", path,
                     text.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto node = plist::parse(reinterpret_cast<const char*>(data), size);
    if (!node) return 0;

    expectStableRewrite(plist::fromValue(plist::toValue(*node)), "values");
    Ref* object = plist::toObject(*node);
    expectStableRewrite(plist::fromObject(object), "objects");
    object->release();
    return 0;
}
