#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/events/GameNotifications.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "services/bridge_fakes.h"

USING_NS_CC;

class WalletTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        FileUtils::getInstance()->setWritablePath(root.string());
        user = gameUser();
    }
    void TearDown() override {
        DataSource::destroyInstance();
        TempDirTest::TearDown();
    }

    QVGameUser* user = nullptr;
};

// Rewards are announced by the dialog that shows them; a purchase tells the screens at once.
TEST_F(WalletTest, EveryChangeReachesTheRecordOnceAndOnlyAPurchaseIsAnnouncedAtOnce) {
    NotificationLog posted({kNotificationDidPurchaseProduct, kNotificationDidGetMagicFish});
    const int gold = user->getGold();
    const int bombs = user->getPropCount(kPropBomb);
    Wallet::earnGold(kGoldFromLuckySpin, 30);
    Wallet::earnProps(kPropBomb, 2);
    EXPECT_EQ(user->getGold(), gold + 30);
    EXPECT_EQ(user->getPropCount(kPropBomb), bombs + 2);
    EXPECT_TRUE(posted.received.empty());

    Wallet::buyProps(kPropBomb, 3, 25);
    Wallet::useProp(kPropBomb);
    EXPECT_EQ(user->getGold(), gold + 5);
    EXPECT_EQ(user->getPropCount(kPropBomb), bombs + 4);
    EXPECT_EQ(posted.received, std::vector<std::string>{kNotificationDidPurchaseProduct});

    Wallet::spendGold(kGoldForPlayOn, gold + 6);
    EXPECT_EQ(user->getGold(), 0) << "never below 0";
    Wallet::announceReward();
    EXPECT_EQ(posted.received,
              (std::vector<std::string>{kNotificationDidPurchaseProduct, kNotificationDidGetMagicFish}));
}

// Every change asks for a save, written once at the end of the frame with everything the frame
// changed (the flags a dialog sets beside the gold among them), also while the game stands still
// under a video; a frame without a change writes nothing.
TEST_F(WalletTest, TheChangesOfAFrameAreWrittenOnceAtItsEnd) {
    const std::string file = DataSource::getFilePath();
    const int gold = user->getGold();
    const int bombs = user->getPropCount(kPropBomb);
    const int rockets = user->getPropCount(kPropRocket);
    Director* director = Director::getInstance();
    director->pause();
    Wallet::earnGold(kGoldFromNewUserGift, 100);
    user->setDidRewardsGoldOfNewUser(true);
    Wallet::buyProps(kPropBomb, 3, 25);
    Wallet::useProp(kPropRocket);
    Wallet::spendGold(kGoldForChallenge, 5);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written inside the frame";
    director->mainLoop();
    director->resume();

    DataSource::finishWrites();
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    director->mainLoop();
    DataSource::finishWrites();
    EXPECT_FALSE(std::filesystem::exists(file)) << "written again without a change";

    Wallet::earnProps(kPropBomb, 1);
    director->mainLoop();
    DataSource::destroyInstance();
    user = gameUser();
    EXPECT_EQ(user->getGold(), gold + 100 - 25 - 5);
    EXPECT_TRUE(user->getDidRewardsGoldOfNewUser());
    EXPECT_EQ(user->getPropCount(kPropBomb), bombs + 4);
    EXPECT_EQ(user->getPropCount(kPropRocket), rockets - 1);
}
