#pragma once

#include "quoveras/coding/QVCoding.h"

// A record of older saves, read only to carry its two flags into the player's record.
class GuideData : public quoveras::QVCoding {
public:
    static GuideData* create();

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual bool getDidGuideHistoryRecord() const { return _didGuideHistoryRecord; }
    virtual void setDidGuideHistoryRecord(bool shown) { _didGuideHistoryRecord = shown; }
    virtual bool getDidPlayOnGame() const { return _didPlayOnGame; }
    virtual void setDidPlayOnGame(bool used) { _didPlayOnGame = used; }

private:
    GuideData() = default;

    bool _didGuideHistoryRecord = false;
    bool _didPlayOnGame = false;
};
