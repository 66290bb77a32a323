/*
 * Checks the ad helper's starting values and its save format. A new helper starts at level 3, a
 * cool time of 0, automatic display off, a zero counter and switches 3 to 6 off. Encoding writes
 * only the three GameAds values, and decoding takes each of those keys from the coder or falls
 * back to its default.
 */
#include <gtest/gtest.h>

#include "quoveras/coding/QVCoder.h"
#include "quoveras/json/QVJSON.h"
#include "services/ads/QVAdHelper.h"

USING_NS_CC;

TEST(QVAdHelper, StartsWithThePolicyDefaults) {
    auto* helper = new QVAdHelper();
    EXPECT_EQ(helper->getGameAdsEnableStartLevel(), 3);
    EXPECT_DOUBLE_EQ(helper->getGameAdsAutoCoolTimeOfWeekly(), 0.0);
    EXPECT_FALSE(helper->isGameAdsAutoDisplay());
    EXPECT_EQ(helper->getAdCounter(), 0);
    EXPECT_FALSE(helper->isAdSwitch3() || helper->isAdSwitch4() || helper->isAdSwitch5() ||
                 helper->isAdSwitch6());
    helper->release();
}

TEST(QVAdHelper, SavesThreeFieldsInOrderAndReadsThemWithDefaults) {
    auto* helper = new QVAdHelper();
    helper->setGameAdsAutoDisplay(true);
    helper->setAdSwitch5(true);
    auto* coder = new quoveras::QVCoder();
    helper->encode(coder);
    EXPECT_EQ(quoveras::QVJSON::create()->write(coder->getDictionary())->_string,
              "{\"GameAdsAutoCoolTimeOfWeekly\":0.000000,\"GameAdsAutoDisplay\":true,"
              "\"GameAdsEnableStartLevel\":3}");

    // Overwriting two keys after encoding shows that decode reads the coder rather than echoing
    // the helper that was saved. Level 9 and cool time 604800.5 come back, display stays true from
    // the save, and switch 5 is not restored.
    coder->encodeIntForKey(9, "GameAdsEnableStartLevel");
    coder->encodeDoubleForKey(604800.5, "GameAdsAutoCoolTimeOfWeekly");
    auto* loaded = new QVAdHelper();
    loaded->decode(coder);
    EXPECT_EQ(loaded->getGameAdsEnableStartLevel(), 9);
    EXPECT_DOUBLE_EQ(loaded->getGameAdsAutoCoolTimeOfWeekly(), 604800.5);
    EXPECT_TRUE(loaded->isGameAdsAutoDisplay());
    EXPECT_FALSE(loaded->isAdSwitch5());

    // A coder with no keys sets all three values back to their defaults instead of keeping the 9
    // and 604800.5 loaded just before.
    auto* empty = new quoveras::QVCoder();
    loaded->decode(empty);
    EXPECT_EQ(loaded->getGameAdsEnableStartLevel(), 3);
    EXPECT_DOUBLE_EQ(loaded->getGameAdsAutoCoolTimeOfWeekly(), 0.0);
    EXPECT_FALSE(loaded->isGameAdsAutoDisplay());

    for (Ref* object : {static_cast<Ref*>(helper), static_cast<Ref*>(loaded), static_cast<Ref*>(coder),
                        static_cast<Ref*>(empty)}) {
        object->release();
    }
}
