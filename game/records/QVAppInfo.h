#pragma once

#include "quoveras/coding/QVCoding.h"

// What the application remembers about itself: the version of the last run, launches, rating,
// removed ads and the rate-prompt counters.
class QVAppInfo : public quoveras::QVCoding {
public:
    QVAppInfo();

    void encode(quoveras::QVCoder* coder) override;
    void decode(quoveras::QVCoder* coder) override;

    virtual bool getStartupFlag() const { return _startupFlag; }
    virtual void setStartupFlag(bool flag) { _startupFlag = flag; }
    virtual bool isSpareFlag() const { return _spareFlag; }
    virtual void setSpareFlag(bool flag) { _spareFlag = flag; }
    virtual int getPlayGameNum() const { return _playGameNum; }
    virtual void setPlayGameNum(int count) { _playGameNum = count; }

    // The bundle's, through the platform.
    static cocos2d::__String* getAppVersion();
    static cocos2d::__String* getAppName();

    // True when the bundle's version differs from the last run's; it is then stored.
    bool checkAppVersion();
    bool isRated() const { return _didRate; }
    void setRated(bool rated) { _didRate = rated; }
    bool isRatedFiveStar() const { return _didRateFiveStar; }
    void setRatedFiveStar(bool rated) { _didRateFiveStar = rated; }
    int getShowRatePlayTimes() const { return _showRatePlayTimes; }
    void setShowRatePlayTimes(int times);
    void setPlayGameTimes(int times) { _playGameTimes = times; }
    // Counts a launch until the player has rated.
    void countOpen();
    void addPlayGameNum(int count);
    bool isRateUsDue() const { return false; }
    void advanceNextRateUsNum();
    bool isFirstLaunch() const { return _isFirstLaunch; }
    void setFirstLaunch(bool first) { _isFirstLaunch = first; }
    bool isAdRemoved() const { return _didRemoveAd; }

private:
    cocos2d::RefPtr<cocos2d::__String> _localAppVersion;
    int _openNumbe = 0;
    bool _didRate = false;
    bool _didRateFiveStar = false;
    bool _didShowFreeWallAlert = false;
    bool _neverShowFreeWallTip = false;
    bool _isFirstLaunch = true;
    bool _didRemoveAd = false;
    int _showRatePlayTimes = 5;
    int _playGameTimes = 0;
    bool _startupFlag = false;
    bool _spareFlag = false;
    int _playGameNum = 0;
    int _nextRateUsNum = 10;
    int _didRateUsDisplayNum = 0;
};
