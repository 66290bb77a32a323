// JSON text from outside (the online configuration, a save file) must never crash the parser, and
// whatever it accepts must write back as text that parses to the same tree.
#include <cstdint>
#include <string>

#include "cocos2d.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto* json = quoveras::QVJSON::create();
    if (cocos2d::Ref* tree = json->parse(text.data(), text.size())) {
        cocos2d::__String* written = json->write(tree);
        if (!written) __builtin_trap();
        cocos2d::Ref* again = json->parse(written->getCString());
        if (!again) __builtin_trap();
        cocos2d::__String* rewritten = json->write(again);
        if (!rewritten || rewritten->_string != written->_string) __builtin_trap();

        // The record coder walks the same trees when a save is read.
        if (auto* dictionary = dynamic_cast<cocos2d::__Dictionary*>(tree)) {
            quoveras::QVCoder::encodeDictionary(quoveras::QVCoder::decodeDictionary(dictionary));
        }
    }
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
