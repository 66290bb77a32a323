/*
 * Builds one language row as a menu item whose normal and pressed looks are separate trees of
 * background, flag and name, with the pressed one at 93% scale. The language code, and whether the
 * settings allow it, are read before the looks are built, because createLook uses both.
 * updateCheckMark adds or removes the tick against the language in use.
 */
#include "dialogs/language/LanguageCell.h"

#include <string>

#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "services/localization/QVLanguage.h"

USING_NS_CC;

namespace {

const Color3B kDisabledTint(140, 140, 140);

} // namespace

LanguageCell* LanguageCell::create(Ref* target, SEL_MenuHandler selector, int languageCode) {
    return createAutoreleased<LanguageCell>(
        [&](LanguageCell* cell) { return cell->init(target, selector, languageCode); });
}

bool LanguageCell::init(Ref* target, SEL_MenuHandler selector, int languageCode) {
    _languageCode = languageCode;
    _isLanguageEnabled = DataSource::getInstance()->getAppSetting()->isLanguageEnabled(languageCode);
    if (!initWithNormalSprite(createLook(1.0f), createLook(0.93f), target, selector, false)) return false;
    setCascadeOpacityEnabled(true);
    setEnabled(_isLanguageEnabled);
    updateCheckMark();
    return true;
}

Node* LanguageCell::createLook(float scale) const {
    Sprite* background = MenuParts::frameSprite("SettingLayer/languageBtn.png");
    background->setCascadeOpacityEnabled(true);
    const float middle = background->getContentSize().height / 2 + phoneValue(2);
    const std::string suffix = quoveras::languageSheetSuffix(_languageCode);
    Sprite* flag = MenuParts::frameSprite(("SettingLayer/country_" + suffix + ".png").c_str());
    flag->setAnchorPoint(Vec2(0, 0.5f));
    flag->setPosition(Vec2(phoneValue(25), middle));
    background->addChild(flag, 1);
    Sprite* name = MenuParts::frameSprite(("SettingLayer/countryText_" + suffix + ".png").c_str());
    name->setAnchorPoint(Vec2(0, 0.5f));
    name->setPosition(Vec2(phoneValue(111), middle));
    background->addChild(name, 1);
    // A disabled language is tinted grey over the whole tree, flag and name included, in both
    // looks.
    if (!_isLanguageEnabled) MenuParts::tintTree(background, kDisabledTint);
    background->setScale(scale);
    return background;
}

void LanguageCell::updateCheckMark() {
    // The old tick is removed first, so repeated calls never stack ticks, and a row whose language
    // is no longer in use ends up bare.
    if (_checkMark) {
        _checkMark->removeFromParent();
        _checkMark = nullptr;
    }
    if (_languageCode != quoveras::getCurrentLanguageCode()) return;
    _checkMark = MenuParts::frameSprite("SettingLayer/right.png");
    _checkMark->setAnchorPoint(Vec2(0.58f, 0));
    _checkMark->setPosition(
        Vec2(getContentSize().width - _checkMark->getContentSize().width / 2, phoneValue(13)));
    addChild(_checkMark, 2);
}
