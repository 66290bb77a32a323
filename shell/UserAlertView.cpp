/*
 * Retains the user object on construction and on copy and releases it on destruction, so each copy
 * holds its own reference.
 */
#include "shell/UserAlertView.h"

USING_NS_CC;

UserAlertView::UserAlertView(int tag, __Dictionary* userObject) : _tag(tag), _userObject(userObject) {
    CC_SAFE_RETAIN(_userObject);
}

UserAlertView::UserAlertView(const UserAlertView& other) : UserAlertView(other._tag, other._userObject) {}

UserAlertView::~UserAlertView() {
    CC_SAFE_RELEASE(_userObject);
}
