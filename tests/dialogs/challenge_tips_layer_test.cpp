/*
 * Tests the challenge tips dialog, which is built for record 2 with a stage and a cost and placed
 * on the scene at z 10 under its tag. The first challenge is free until the history guide is
 * marked done, and closing the dialog marks it. After that, the accept face shows the cost digits
 * and shifts its "ok" image left. The face helper reads the "ok" position and the digits from the
 * accept button's normal image. A last test shows that Thai lowers the stage digits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "dialogs/challenge/ChallengeTipsLayer.h"
#include "dialogs/history_screen_fixture.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;

namespace {

// Records the sender's tag, which is the record number given to create, on each accept.
class AcceptLog : public ChallengeTipsLayerDelegate {
public:
    void challengeTipsLayerDidAccept(Ref* sender) override {
        tags.push_back(static_cast<Node*>(sender)->getTag());
    }
    std::vector<int> tags;
};

class ChallengeTipsLayerTest : public HistoryScreensTest {
protected:
    ChallengeTipsLayer* open(int stage, int cost) {
        ChallengeTipsLayer* tips = ChallengeTipsLayer::create(2, stage, cost);
        tips->setDelegate(&log);
        scene->addChild(tips, 10, ChallengeTipsLayer::kTag);
        return tips;
    }
    bool isOpen() const { return scene->getChildByTag(ChallengeTipsLayer::kTag) != nullptr; }
    // The accept face's parts: the "ok" image's x and the cost digits ("" for the free badge).
    static std::pair<float, std::string> face(ChallengeTipsLayer* tips) {
        Node* look = static_cast<QVMenuItemSprite*>(tips->getAcceptButton())->getNormalImage();
        float okX = 0;
        std::string cost;
        for (Node* part : look->getChildren()) {
            // The first z-1 child that is not the digit label is taken as the "ok" image. A zero
            // okX means none has been found yet.
            if (auto* digits = dynamic_cast<quoveras::QVLabelSpriteFrame*>(part)) {
                cost = digits->getString();
            } else if (part->getLocalZOrder() == 1 && okX == 0) {
                okX = part->getPositionX();
            }
        }
        // Local x is multiplied by kScale, so the expected positions read the same at any scale.
        return {okX * kScale, cost};
    }

    AcceptLog log;
};

} // namespace

// Free while the guide is not done: "ok" sits at 133 with no digits. A close tapped while the
// dialog grows is ignored. After the entry the mask is at 178, and closing marks the guide done
// without reporting an accept.
TEST_F(ChallengeTipsLayerTest, FirstChallengeShowsFreeAndClosingUsesItUp) {
    ChallengeTipsLayer* tips = open(7, 16);
    EXPECT_TRUE(tips->getIsFree());
    EXPECT_TRUE(tips->getIsShowing());
    // Taps while it grows are ignored.
    tap(tips->getCloseButton());
    EXPECT_TRUE(isOpen());
    runFor(0.45f);
    EXPECT_EQ(tips->getMask()->getOpacity(), 178);
    EXPECT_NEAR(face(tips).first, 133, 0.01);
    EXPECT_EQ(face(tips).second, "");
    screenshot("challenge_tips_free");

    tap(tips->getCloseButton());
    EXPECT_TRUE(user()->getDidGuideHistoryRecord());
    runFor(0.4f);
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(log.tags.empty());
}

// With the guide done, "ok" moves to 119 to make room for "16". Each accept reports tag 2 and
// leaves the dialog open, while dismiss(false) removes it at once.
TEST_F(ChallengeTipsLayerTest, LaterChallengesShowTheCostAndReportTheAcceptedRecord) {
    user()->setDidGuideHistoryRecord(true);
    ChallengeTipsLayer* tips = open(7, 16);
    runFor(0.45f);
    EXPECT_FALSE(tips->getIsFree());
    EXPECT_NEAR(face(tips).first, 119, 0.01);
    EXPECT_EQ(face(tips).second, "16");
    tap(tips->getAcceptButton());
    tap(tips->getAcceptButton());
    EXPECT_EQ(log.tags, (std::vector<int>{2, 2}));
    EXPECT_TRUE(isOpen());
    tips->dismiss(false);
    EXPECT_FALSE(isOpen());
}

TEST_F(ChallengeTipsLayerTest, ThaiLowersTheStageNumber) {
    // Finds the stage digits, "12x", two levels below the content's children and measures them
    // against their title's middle. English is centred, while Thai is 7 scaled points lower.
    auto stageY = [this](int language) {
        quoveras::setCurrentLanguageCode(language);
        ChallengeTipsLayer* tips = open(12, 24);
        for (Node* node : tips->getContent()->getChildren())
            for (Node* title : node->getChildren())
                for (Node* part : title->getChildren())
                    if (auto* digits = dynamic_cast<quoveras::QVLabelSpriteFrame*>(part)) {
                        EXPECT_EQ(digits->getString(), "12x");
                        const float y = digits->getPositionY() - title->getContentSize().height / 2;
                        tips->removeFromParent();
                        return y;
                    }
        ADD_FAILURE() << "no stage digits";
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(stageY(quoveras::kLanguageEn), 0);
    EXPECT_NEAR(stageY(quoveras::kLanguageTh) * kScale, -7, 0.01);
}
