#include <gtest/gtest.h>

#include "game/model/Random.h"
#include "game/model/StarData.h"
#include "screens/bars/BottomLayer.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/bars/bars_fixture.h"
#include "screens/picker/MagicStarLayer.h"

USING_NS_CC;

// The play screen's bars and the colour picker as a player sees them, saved under the build folder
// (test-output/screens/) and compared with their goldens.
TEST_F(BarsTest, ScreenshotOfTheBarsInPropModeWithThePicker) {
    Sprite* background = Sprite::create("Game/GameBG.webp");
    ASSERT_NE(background, nullptr);
    background->setScale(1.6f);
    background->setPosition(Vec2(design.width / 2, design.height / 2));
    scene->addChild(background);

    seedRandom(5); // the same gift-box picture every time
    user()->addGold(123);
    game->setScore(2345);
    unlockWithCount(kPropMagicFish, 2);
    unlockWithCount(kPropShuffle, 0);
    unlockWithCount(kPropRocket, 12);
    TopInfoLayer* top = TopInfoLayer::create(game);
    top->setPosition(Vec2(design.width / 2, design.height - top->getContentSize().height / 2));
    scene->addChild(top, 7);
    BottomLayer* bottom = BottomLayer::create(game);
    bottom->setPosition(Vec2(design.width / 2, design.height / 2));
    scene->addChild(bottom, 8);
    step();
    top->showSelectionPoints(6);
    top->showGiftBox();
    // Each screenshot draws one frame more.
    runFor(1.0 - stepSeconds);
    screenshot("bars");

    bottom->selectPropInGuide(kPropMagicFish);
    bottom->showReplaceCatHint();
    StarData* star = StarData::create();
    star->setStarValue(2);
    star->setPosX(3);
    star->setPosY(4);
    MagicStarLayer* picker = MagicStarLayer::create(star, Vec2(170, 290));
    picker->showInNode(scene);
    runFor(0.6 - stepSeconds);
    screenshot("bars_prop_mode_picker");
}
