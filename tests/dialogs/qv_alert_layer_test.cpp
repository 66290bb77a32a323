/*
 * Tests a yes/no question dialog shown over the fixture's scene. A fixture helper creates it with
 * a message, hands it a delegate that logs answers, gives it the screen's tag and shows it at the
 * dialog's own z-order. The tests then step frames and tap, and check when the delegate hears an
 * answer, what a touch outside the panel does, how a repeated show is handled and what a dialog
 * without a delegate does. Whether the dialog is open is judged by finding its tag among the
 * scene's children, so kQuestionTag must not be used by anything else on the scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cocos2d.h"
#include "dialogs/history_screen_fixture.h"
#include "dialogs/yesno/QVAlertLayer.h"
#include "quoveras/buttons/QVMenuItemSprite.h"

USING_NS_CC;

namespace {

// The question names no tag of its own: each screen gives one (this is the main menu's new-game
// question's), which its answers carry.
constexpr int kQuestionTag = 103;

// Keeps each answer as a pair of the alert's tag and the button tag, in call order, so a test
// checks both how many answers came and what they were.
class AnswerLog : public QVAlertLayerDelegate {
public:
    void alertLayerClickedButton(QVAlertLayer* alert, int buttonTag) override {
        answers.push_back({alert->getTag(), buttonTag});
    }
    std::vector<std::pair<int, int>> answers;
};

class QVAlertLayerTest : public HistoryScreensTest {
protected:
    // The delegate and tag are set before show, because answers carry the tag and alertOpen finds
    // the alert by it.
    QVAlertLayer* showAlert() {
        QVAlertLayer* alert = QVAlertLayer::create("Start a new game?");
        alert->setDelegate(&answers);
        alert->setTag(kQuestionTag);
        alert->show(scene, QVAlertLayer::kZOrder);
        return alert;
    }
    // Becomes false only once the dismissal has finished and the alert is no longer a child of the
    // scene.
    bool alertOpen() const { return scene->getChildByTag(kQuestionTag) != nullptr; }

    AnswerLog answers;
};

} // namespace

TEST_F(QVAlertLayerTest, ShowsOverTheScreenAndAnswersOnce) {
    QVAlertLayer* alert = showAlert();
    EXPECT_EQ(alert->getLocalZOrder(), QVAlertLayer::kZOrder);
    EXPECT_EQ(alert->getMessageLabel()->getString(), "Start a new game?");
    // Buttons are off while the panel grows.
    step(2);
    // Two frames into the entrance, this tap reaches no delegate.
    tap(alert->getYesItem());
    EXPECT_TRUE(answers.answers.empty());
    // After 0.4 s the entrance is over: the alert is no longer showing, the mask stands at opacity
    // 128 and the panel is at full scale.
    runFor(0.4f);
    EXPECT_FALSE(alert->isShowing());
    EXPECT_EQ(alert->getMask()->getOpacity(), 128);
    EXPECT_FLOAT_EQ(alert->getPanel()->getScale(), 1.0f);
    screenshot("qv_alert_layer");

    // Two taps give one answer: the first starts the dismissal, and taps after that are not
    // answered.
    tap(alert->getYesItem());
    tap(alert->getYesItem());
    EXPECT_EQ(answers.answers,
              (std::vector<std::pair<int, int>>{{kQuestionTag, QVAlertLayerDelegate::kButtonYes}}));
    EXPECT_TRUE(alert->isDismissing());
    runFor(0.5f);
    EXPECT_FALSE(alertOpen());
    // Once the alert has closed, its button art is no longer in the sprite frame cache.
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("QVAlertLayer/buttonBG.png"), nullptr);
}

TEST_F(QVAlertLayerTest, NoButtonAnswersZero) {
    QVAlertLayer* alert = showAlert();
    runFor(0.4f);
    tap(alert->getNoItem());
    EXPECT_EQ(answers.answers,
              (std::vector<std::pair<int, int>>{{kQuestionTag, QVAlertLayerDelegate::kButtonNo}}));
}

TEST_F(QVAlertLayerTest, TouchOutsideThePanelClosesWithoutAnswerInsideDoesNothing) {
    QVAlertLayer* alert = showAlert();
    runFor(0.4f);
    const Rect panel = alert->getPanel()->getBoundingBox();
    // A point 5 units below the panel's top edge lies inside the panel, so the alert stays open;
    // 40 units above the edge lies outside it.
    tap(Vec2(panel.getMidX(), panel.getMaxY() - 5));
    runFor(0.6f);
    EXPECT_TRUE(alertOpen());

    tap(Vec2(panel.getMidX(), panel.getMaxY() + 40));
    runFor(0.6f);
    EXPECT_FALSE(alertOpen());
    EXPECT_TRUE(answers.answers.empty());
}

TEST_F(QVAlertLayerTest, SecondShowWhileAnimatingIsIgnoredAndAParentIsKept) {
    auto* other = Node::create();
    scene->addChild(other);
    QVAlertLayer* alert = showAlert();
    step();
    // A show during the entrance changes neither the parent nor the tag.
    alert->show(other, 7);
    EXPECT_EQ(alert->getParent(), scene);
    EXPECT_EQ(alert->getTag(), kQuestionTag);
    runFor(0.4f);
    // Shown again once settled: it stays where it is.
    alert->show(other, 7);
    EXPECT_EQ(alert->getParent(), scene);
}

// With no delegate set, tapping yes still closes the alert.
TEST_F(QVAlertLayerTest, WithoutDelegateAButtonOnlyCloses) {
    QVAlertLayer* alert = QVAlertLayer::create("?");
    alert->setTag(kQuestionTag);
    alert->show(scene, QVAlertLayer::kZOrder);
    runFor(0.4f);
    tap(alert->getYesItem());
    runFor(0.5f);
    EXPECT_FALSE(alertOpen());
}
