/*
 * Reads and writes the record's two flags under fixed keys through a QVCoder. create returns an
 * autoreleased instance, or null when allocation fails.
 */
#include "game/records/GuideData.h"

#include "quoveras/coding/QVCoder.h"

namespace {
const char* const kDidGuideHistoryRecordKey = "DidGuideHistoryRecord";
const char* const kDidPlayOnGameKey = "DidPlayOnGame";
} // namespace

GuideData* GuideData::create() {
    auto* guide = new (std::nothrow) GuideData();
    if (guide) guide->autorelease();
    return guide;
}

void GuideData::encode(quoveras::QVCoder* coder) {
    // A null coder writes nothing.
    if (!coder) return;
    coder->encodeBoolForKey(_didGuideHistoryRecord, kDidGuideHistoryRecordKey);
    coder->encodeBoolForKey(_didPlayOnGame, kDidPlayOnGameKey);
}

void GuideData::decode(quoveras::QVCoder* coder) {
    if (!coder) return;
    // Absent keys read as false, the same as a fresh record.
    _didGuideHistoryRecord = coder->decodeBoolForKey(kDidGuideHistoryRecordKey, false);
    _didPlayOnGame = coder->decodeBoolForKey(kDidPlayOnGameKey, false);
}
