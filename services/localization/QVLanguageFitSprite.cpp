/*
 * Shows a sprite frame chosen for the current language and swaps it each time the language-change
 * notification is posted. Initialisation turns the base name into a frame name through
 * QVLanguageFitString, keeps the base name and subscribes to the notification. Each notification
 * resolves the base name again against the frame cache, and the destructor unsubscribes.
 */
#include "services/localization/QVLanguageFitSprite.h"

#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;

QVLanguageFitSprite* QVLanguageFitSprite::create(const char* baseName) {
    auto* sprite = new QVLanguageFitSprite();
    // A failed init deletes the object directly because it has not been autoreleased yet, so
    // nothing else holds it.
    if (!sprite->initWithBaseName(baseName)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

QVLanguageFitSprite::~QVLanguageFitSprite() {
    CC_SAFE_RELEASE(_baseName);
    __NotificationCenter::getInstance()->removeObserver(this, kLanguageDidChangedNotification);
}

bool QVLanguageFitSprite::initWithBaseName(const char* baseName) {
    auto* name = quoveras::QVLanguageFitString::create(baseName);
    if (!name || !initWithSpriteFrameName(name->getFileName())) return false;
    CC_SAFE_RELEASE(_baseName);
    _baseName = __String::create(baseName);
    _baseName->retain();
    __NotificationCenter::getInstance()->addObserver(
        this, callfuncO_selector(QVLanguageFitSprite::onLanguageDidChange), kLanguageDidChangedNotification,
        nullptr);
    return true;
}

void QVLanguageFitSprite::onLanguageDidChange(Ref*) {
    if (!_baseName) return;
    auto* name = quoveras::QVLanguageFitString::create(_baseName->getCString());
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name->getFileName()));
}
