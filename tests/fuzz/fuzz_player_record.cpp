// A player's record read from a damaged or hostile save must load without crashing, keep every
// cat on the board, keep the difficulty state in range, hold its four props and at most five
// recorded games, tell its damage, and save again.
#include <cstdint>
#include <string>

#include "cocos2d.h"
#include "game/model/QVGameData.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"

namespace {

// Traps on any cat outside the kColumns by kRows grid, with a colour outside 1 to kColors, or
// filed under a key other than its own; a null game passes.
void checkBoard(QVGameData* game) {
    if (!game) return;
    cocos2d::DictElement* element = nullptr;
    CCDICT_FOREACH(game->getStars(), element) {
        auto* star = static_cast<StarData*>(element->getObject());
        if (star->getPosX() < 0 || star->getPosX() >= QVGameData::kColumns || star->getPosY() < 0 ||
            star->getPosY() >= QVGameData::kRows || star->getStarValue() < 1 ||
            star->getStarValue() > QVGameData::kColors || star->getKey() != element->getStrKey()) {
            __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Input whose top level is not a JSON object gives null here and only clears the pool.
    auto* fields =
        dynamic_cast<cocos2d::__Dictionary*>(quoveras::QVJSON::create()->parse(text.data(), text.size()));
    if (fields) {
        auto* user = QVGameUser::create();
        auto* coder = quoveras::QVCoder::create(quoveras::QVCoder::decodeDictionary(fields));
        user->decode(coder);
        coder->findDamage("gameUser");
        // The decoded record must already be in range: assist level 0 to 100, a tier of 0 to 3,
        // each prop id from kFirstPropId to kLastPropId present with its own id and a state from
        // kLocked to kUnlocked, and no more history entries than kHistoryCapacity.
        if (user->getAssistLevel() < 0 || user->getAssistLevel() > 100) __builtin_trap();
        for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
            PropData* prop = user->getPropData(propId);
            if (!prop || prop->getPropID() != propId || prop->getPropState() < PropData::kLocked ||
                prop->getPropState() > PropData::kUnlocked)
                __builtin_trap();
        }
        if (user->getHistoryRecordArray()->count() > QVGameUser::kHistoryCapacity) __builtin_trap();
        if (user->getDdaTier() < 0 || user->getDdaTier() > 3) __builtin_trap();
        checkBoard(user->getCurrentGame());
        for (cocos2d::Ref* record : *user->getHistoryRecordArray())
            checkBoard(static_cast<QVGameData*>(record));
        // Moving the current game into history and coding the whole record must still give JSON
        // text.
        user->saveCurrentGameToHistory();
        if (!quoveras::QVJSON::create()->write(quoveras::QVCoder::encodeObject(user))) __builtin_trap();
    }
    // Clearing the pool frees what each input autoreleased, so inputs do not pile up across the
    // run.
    cocos2d::PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
