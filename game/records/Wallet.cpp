/*
 * Applies every change to gold and props straight to the game user's record and requests a save.
 * Gold movements are also logged with their source or purpose. Buying posts its own notification,
 * while earning leaves the announcement to announceReward.
 */
#include "game/records/Wallet.h"

#include "cocos2d.h"
#include "game/events/GameNotifications.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "services/analytics/EventLog.h"

namespace {

// A prop bought counts as its type above the base; anything else as 0.
int purchasePurpose(int propId) {
    // Prop id 3, say, is logged as kGoldForPropBase + 3; an id that isPropId rejects is logged as
    // purpose 0.
    return isPropId(propId) ? propId + kGoldForPropBase : 0;
}

void takeGold(QVGameUser* user, int purpose, int amount) {
    user->addGold(-amount);
    EventLog::logGoldSpend(purpose, amount);
    DataSource::requestSave();
}

} // namespace

namespace Wallet {

void earnGold(GoldSource source, int amount) {
    gameUser()->addGold(amount);
    EventLog::logGoldGain(source, amount);
    DataSource::requestSave();
}

void spendGold(GoldPurpose purpose, int amount) {
    takeGold(gameUser(), purpose, amount);
}

void earnProps(int propId, int count) {
    gameUser()->addPropCount(propId, count);
    DataSource::requestSave();
}

void useProp(int propId) {
    // Goes through earnProps, so using a prop also requests a save, but nothing is logged.
    earnProps(propId, -1);
}

void buyProps(int propId, int count, int price) {
    QVGameUser* user = gameUser();
    takeGold(user, purchasePurpose(propId), price);
    // No save request follows the added props; the one made inside takeGold is the only one this
    // call asks for.
    user->addPropCount(propId, count);
    cocos2d::__NotificationCenter::getInstance()->postNotification(kNotificationDidPurchaseProduct);
}

void announceReward() {
    cocos2d::__NotificationCenter::getInstance()->postNotification(kNotificationDidGetMagicFish);
}

} // namespace Wallet
