#pragma once

#include "cocos2d.h"

// What one prop costs and from which stage it is unlocked, as the configuration file gives it.
class PropConfig : public cocos2d::Ref {
public:
    // Null for a null entry; a missing value reads 0.
    static PropConfig* create(cocos2d::__Dictionary* entry);

    int getPropID() const { return _propID; }
    int getUnlockLevel() const { return _unlockLevel; }
    int getPrice() const { return _price; }
    int getPrice3() const { return _price3; }
    int getPrice9() const { return _price9; }

protected:
    virtual bool initWithDictionary(cocos2d::__Dictionary* entry);

private:
    int _propID = 0;
    int _unlockLevel = 0;
    int _price = 0;
    int _price3 = 0;
    int _price9 = 0;
};
