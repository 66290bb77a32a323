#pragma once

#include "quoveras/coding/QVCoding.h"

// The stored advertisement policy: from which stage interstitials may begin, whether they show by
// themselves and a weekly cool-down, plus a few switches and a list that are not saved.
class QVAdHelper : public quoveras::QVCoding {
public:
    QVAdHelper();
    ~QVAdHelper() override;

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual bool isAdSwitch3() const { return _adSwitch3; }
    virtual void setAdSwitch3(bool on) { _adSwitch3 = on; }
    virtual bool isAdSwitch4() const { return _adSwitch4; }
    virtual int getAdCounter() const { return _adCounter; }
    virtual int getGameAdsEnableStartLevel() const { return _gameAdsEnableStartLevel; }
    virtual double getGameAdsAutoCoolTimeOfWeekly() const { return _gameAdsAutoCoolTimeOfWeekly; }
    virtual bool isGameAdsAutoDisplay() const { return _gameAdsAutoDisplay; }
    virtual void setGameAdsAutoDisplay(bool on) { _gameAdsAutoDisplay = on; }
    virtual bool isAdSwitch5() const { return _adSwitch5; }
    virtual void setAdSwitch5(bool on) { _adSwitch5 = on; }
    virtual bool isAdSwitch6() const { return _adSwitch6; }
    virtual void setAdSwitch6(bool on) { _adSwitch6 = on; }

private:
    // Kept empty; nothing reads the list or the first two switches.
    cocos2d::__Array* _list = nullptr;
    [[maybe_unused]] bool _adSwitch1 = true;
    [[maybe_unused]] bool _adSwitch2 = false;
    bool _adSwitch3 = false;
    bool _adSwitch4 = false;
    int _adCounter = 0;
    int _gameAdsEnableStartLevel = 3;
    double _gameAdsAutoCoolTimeOfWeekly = 0.0;
    bool _gameAdsAutoDisplay = false;
    bool _adSwitch5 = false;
    bool _adSwitch6 = false;
};
