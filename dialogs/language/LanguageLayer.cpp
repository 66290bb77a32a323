/*
 * Lays out the seven language rows in two columns under a title and a close button, and switches
 * the language when a row is tapped. Each row's tag is its index, and cellTagForLanguage maps a
 * code back to that index, so a tap can find the row that held the tick. The language at opening
 * is kept, and close compares against it to decide whether to tell the screen beneath of a change.
 */
#include "dialogs/language/LanguageLayer.h"

#include "dialogs/language/LanguageCell.h"
#include "game/events/GameNotifications.h"
#include "game/layout/MenuParts.h"
#include "game/layout/PhoneValue.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/sound/SoundEffects.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/resources/QVResourcesManager.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitSprite.h"

USING_NS_CC;
using namespace quoveras;

namespace {

// The language of each row, in the order the rows are laid out.
int rowLanguage(int row) {
    static const int codes[LanguageLayer::kRowCount] = {kLanguageEn, kLanguageZh, kLanguageRu, kLanguageVi,
                                                        kLanguageId, kLanguagePt, kLanguageTh};
    // The Chinese row speaks the script in use.
    if (row == 1 && getCurrentLanguageCode() == kLanguageZht) return kLanguageZht;
    return codes[row];
}

} // namespace

LanguageLayer* LanguageLayer::create() {
    return createAutoreleased<LanguageLayer>(&LanguageLayer::init);
}

// This is the inverse of rowLanguage: both Chinese codes give row 1, and every code not listed
// gives 0, the English row.
int LanguageLayer::cellTagForLanguage(int code) {
    switch (code) {
    case kLanguageZh:
    case kLanguageZht:
        return 1;
    case kLanguageRu:
        return 2;
    case kLanguageVi:
        return 3;
    case kLanguageTh:
        return 6;
    case kLanguagePt:
        return 5;
    case kLanguageId:
        return 4;
    default:
        return 0;
    }
}

Sprite* LanguageLayer::createBackground() {
    return QVResourcesManager::getInstance()->createSprite("Game/PropUnlockLayerBG.webp");
}

bool LanguageLayer::init() {
    if (!CCLayerAlertBase::init()) return false;
    _languageAtOpen = getCurrentLanguageCode();
    addTitle();
    addCloseButton();
    addRows();
    return true;
}

void LanguageLayer::addTitle() {
    const Size size = getContentSizeValue();
    Sprite* plate = MenuParts::frameSprite("CommonResource/challengeTipstitleBG.png");
    plate->setCascadeOpacityEnabled(true);
    plate->setPosition(Vec2(size.width / 2, size.height - phoneValue(55)));
    getContent()->addChild(plate, 1);
    if (Sprite* title = QVLanguageFitSprite::create("SettingLayer/languageTitle")) {
        title->setPosition(
            Vec2(plate->getContentSize().width / 2, plate->getContentSize().height - phoneValue(56)));
        plate->addChild(title);
    }
}

void LanguageLayer::addCloseButton() {
    Node* normal = createPaddedButtonNode("CommonResource/closeBtnSm.png", false);
    Node* pressed = createPaddedButtonNode("CommonResource/closeBtnSm.png", true);
    if (!normal || !pressed) return;
    QVMenuItemSprite* item =
        QVMenuItemSprite::create(normal, pressed, this, menu_selector(LanguageLayer::onClose), false);
    const Size size = getContentSizeValue();
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(Vec2(size.width - phoneValue(33), size.height - phoneValue(65)));
    getMenu()->addChild(item, 1);
}

void LanguageLayer::addRows() {
    const Size size = getContentSizeValue();
    for (int row = 0; row < kRowCount; ++row) {
        LanguageCell* cell =
            LanguageCell::create(this, menu_selector(LanguageLayer::onSelectLanguage), rowLanguage(row));
        if (!cell) continue;
        cell->setTag(row);
        cell->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Even rows sit in the left column and odd rows in the right, and each pair drops 114
        // units. For example, row 3 is on the right at 192 + 114 = 306 units below the top, and
        // row 6 sits alone on the left at 192 + 342 = 534.
        const float x = row % 2 == 0 ? phoneValue(171) : size.width - phoneValue(171);
        cell->setPosition(Vec2(x, size.height - phoneValue(192 + 114 * (row / 2))));
        getMenu()->addChild(cell);
    }
}

void LanguageLayer::onClose(Ref* sender) {
    playEffect(kSoundButton);
    close();
}

void LanguageLayer::close() {
    // A close asked for while either is true is dropped, not queued.
    if (isShowing() || isDismissing()) return;
    // Posted only when the language differs from the one at opening; switching away and back again
    // posts nothing.
    if (getCurrentLanguageCode() != _languageAtOpen)
        __NotificationCenter::getInstance()->postNotification(kNotificationLanguageLayerDidDismiss);
    dismiss(true);
}

BackKeyAnswer LanguageLayer::answerBackKey() {
    close();
    return BackKeyAnswer::kClosed;
}

void LanguageLayer::onSelectLanguage(Ref* sender) {
    auto* cell = dynamic_cast<LanguageCell*>(sender);
    if (!cell || !getMenu()) return;
    playEffect(kSoundButton);
    QVAppSetting* settings = DataSource::getInstance()->getAppSetting();
    const int current = getCurrentLanguageCode();
    // Tapping the current row only saves it again: no tick moves and no notification is posted.
    if (cell->getLanguageCode() == current) {
        settings->setCurrentLanguageType(current);
        return;
    }
    // The new code is set first because updateCheckMark compares each row against the language in
    // use. The previous row then loses its tick, and the tapped row gains one.
    setCurrentLanguageCode(cell->getLanguageCode());
    // The row of the language left behind loses its tick.
    if (auto* previous = dynamic_cast<LanguageCell*>(getMenu()->getChildByTag(cellTagForLanguage(current))))
        previous->updateCheckMark();
    settings->setCurrentLanguageType(cell->getLanguageCode());
    cell->updateCheckMark();
    __NotificationCenter::getInstance()->postNotification(
        QVLanguageFitSprite::kLanguageDidChangedNotification);
}

void LanguageLayer::removeSelf() {
    CCLayerAlertBase::removeSelf();
}
