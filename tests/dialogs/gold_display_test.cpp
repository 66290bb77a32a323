/*
 * Checks that GoldDisplay places a gold count so its digits never overlap the coin or plus sign
 * and never run past the right edge. Each test builds the widget, gets its digits label, writes
 * counts through the display's own setters and compares bounding boxes. The ten-digit count is the
 * case that has to be shrunk to fit.
 */
#include <gtest/gtest.h>

#include <string>

#include "AlertDialogFixture.h"
#include "dialogs/widgets/GoldDisplay.h"
#include "game/layout/PhoneValue.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// Ten digits, and the one count in these tests that the bar draws below full scale.
constexpr int kMostGold = 1000000000; // the most a save holds

class GoldDisplayTest : public AlertDialogTest {
protected:
    void SetUp() override {
        AlertDialogTest::SetUp();
        // The coin and plus sign are found by their frame in this sheet, so childShowing returns
        // null until the sheet is loaded.
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("MainMenu/CommonResource.plist");
    }

    // The child of node drawn with frameName.
    static Node* childShowing(Node* node, const char* frameName) {
        // Looks only at direct children and compares frame pointers, not names.
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        for (Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // The frame check keeps a missing frame from matching a sprite whose frame is also
            // null.
            if (frame && sprite && sprite->getSpriteFrame() == frame) return child;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(GoldDisplayTest, CounterBarKeepsAnyCountBetweenItsCoinAndItsPlatesEnd) {
    for (int gold : {7, 1280, kMostGold}) {
        QVLabelSpriteFrame* digits = nullptr;
        Node* bar = GoldDisplay::createGoldBar(gold, 0, &digits);
        ASSERT_NE(digits, nullptr);
        Node* coin = childShowing(bar, "CommonResource/gold.png");
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(digits->getString(), std::to_string(gold));
        EXPECT_GT(digits->getBoundingBox().getMinX(), coin->getBoundingBox().getMaxX()) << gold;
        EXPECT_LT(digits->getBoundingBox().getMaxX(), bar->getContentSize().width) << gold;
        EXPECT_EQ(digits->getScale() == 1.0f, gold != kMostGold) << "only a long count is set smaller";

        // Going from the shrunk ten-digit count back to four digits must restore scale 1.
        GoldDisplay::showCounterBarCount(digits, 1280);
        EXPECT_EQ(digits->getString(), "1280");
        EXPECT_FLOAT_EQ(digits->getScale(), 1.0f) << "a shorter count is set at full size again";
    }
}

TEST_F(GoldDisplayTest, GoldButtonKeepsAnyCountRightOfItsPlusSign) {
    // One inset serves both the look and the room the digits get, so both agree on where the plus
    // sign ends.
    const float plusInset = phoneValue(14);
    Node* look = GoldDisplay::createGoldButtonLook(plusInset);
    auto* button = MenuItemSprite::create(look, nullptr);
    QVLabelSpriteFrame* digits = GoldDisplay::createDigits(0);
    digits->setPosition(GoldDisplay::goldButtonDigitsPosition(button));
    button->addChild(digits);
    Node* plus = childShowing(look, "CommonResource/goldAdd.png");
    ASSERT_NE(plus, nullptr);
    for (int gold : {1280, kMostGold}) {
        // The room is measured on the button past the plus inset, and each count must fit inside
        // it.
        GoldDisplay::showCount(digits, gold, GoldDisplay::goldButtonDigitsRoom(button, plusInset));
        EXPECT_GT(digits->getBoundingBox().getMinX(), plus->getBoundingBox().getMaxX()) << gold;
        EXPECT_LT(digits->getBoundingBox().getMaxX(), button->getContentSize().width) << gold;
    }
}
