#pragma once

#include <string>
#include <vector>

#include "cocos2d.h"

// A system alert the application delegate answers: its tag says which, userObject carries what the
// answer needs (retained).
class UserAlertView {
public:
    explicit UserAlertView(int tag, cocos2d::__Dictionary* userObject = nullptr);
    ~UserAlertView();
    UserAlertView(const UserAlertView& other);
    UserAlertView& operator=(const UserAlertView&) = delete;

    int getTag() const { return _tag; }
    cocos2d::__Dictionary* getUserObject() const { return _userObject; }

private:
    int _tag;
    cocos2d::__Dictionary* _userObject;
};
