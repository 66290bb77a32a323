/*
 * Draws digit labels and menu buttons from the game's sheets into one scene and compares the drawn
 * frame with a stored golden picture. SetUp points the file search at the generated class-7
 * resources under the build folder. TearDown destroys the sprite frame cache so that loaded sheets
 * do not carry into other tests. Two helpers build a positioned label and a scaled frame sprite.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"
#include "engine/drawing_fixture.h"
#include "quoveras/buttons/MenuItemNormalSprite.h"
#include "quoveras/buttons/QVMenuItemSprite.h"
#include "quoveras/labels/QVLabelSpriteFrame.h"

USING_NS_CC;
using quoveras::QVLabelSpriteFrame;

namespace {

// The generated resources of device class 7 at its content scale, so a design unit is 1.6 pixels
// as on that device.
class WidgetsGolden : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        goldenFolder = "tests/quoveras/golden";
        FileUtils::getInstance()->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources/");
        // Only the 768x1280 folder is searched, so every sheet path below resolves there.
        FileUtils::getInstance()->setSearchPaths({"768x1280"});
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        DrawingTest::TearDown();
    }

    static QVLabelSpriteFrame* label(Node* parent, const char* text, const char* prefix, const char* texture,
                                     const Vec2& anchor, const Vec2& position) {
        // The sheets that hold a label's frames must already be in the sprite frame cache, which
        // is why the test loads them before building any label.
        QVLabelSpriteFrame* digits = QVLabelSpriteFrame::create(text, prefix, texture);
        digits->setAnchorPoint(anchor);
        digits->setPosition(position);
        parent->addChild(digits);
        return digits;
    }
    static Sprite* frame(const char* name, float scale = 1.0f) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        sprite->setScale(scale);
        return sprite;
    }
};

} // namespace

// Digit labels of the play screen's sheets (tinted, faded, spaced, on two lines, with a gap for a
// character without a frame), and buttons normal, pressed and disabled.
TEST_F(WidgetsGolden, LabelsAndButtonsInTheirStates) {
    // A 512x352 frame for a 320x220 design at scale 1.6: 320 x 1.6 = 512 and 220 x 1.6 = 352, so
    // the picture has the device's pixel density.
    useView(Size(512, 352), Size(320, 220), 1.6f);
    for (const char* sheet :
         {"Game/ScoreNumber.plist", "MainMenu/Store/PriceNumber.plist", "MainMenu/CommonResource.plist",
          "Game/BottomLayer/BottomLayer.plist", "Game/GameLayer/Game.plist"})
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    Scene* scene = runScene();
    // An opaque layer the size of the design gives the golden a fixed background.
    scene->addChild(LayerColor::create(Color4B(236, 226, 252, 255), 320, 220));

    const char* score = "Game/ScoreNumber.pvr.ccz";
    label(scene, "12345", "ScoreNumber/", score, Vec2(0.5f, 0.5f), Vec2(70, 195));
    QVLabelSpriteFrame* high =
        label(scene, "2048", "ScoreNumber/highS", score, Vec2(0, 0.5f), Vec2(140, 195));
    // Red shows whether the tint reaches every digit.
    high->setColor(Color3B::RED);
    // Tinted before its text changes: still the same orange.
    QVLabelSpriteFrame* target =
        label(scene, "90", "ScoreNumber/highS", score, Vec2(0, 0.5f), Vec2(210, 195));
    target->setColor(Color3B(255, 127, 0));
    target->setScale(1.5f);
    target->setString("3000");

    // formatWithCommas adds the thousands separators, and the price sheet draws them along with
    // the digits.
    QVLabelSpriteFrame* price = label(scene, QVLabelSpriteFrame::formatWithCommas(1234567), "PriceNumber/p",
                                      "MainMenu/Store/PriceNumber.pvr.ccz", Vec2(0, 0.5f), Vec2(12, 150));
    price->setSpacing(-3, 1);
    QVLabelSpriteFrame* lines =
        label(scene, "10 4\n2x99", "BottomLayer/number/prop", "Game/BottomLayer/BottomLayer.pvr.ccz",
              Vec2(0.5f, 0.5f), Vec2(60, 105));
    // Opacity 150 of 255 checks that the fade reaches every character on both lines.
    lines->setOpacity(150);

    auto* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    auto addItem = [&](MenuItem* item, const Vec2& position) {
        item->setPosition(position);
        menu->addChild(item);
        return item;
    };
    // A gold bar with its digits.
    Sprite* goldImage = frame("Game/goldButton.png");
    const Size bar = goldImage->getContentSize();
    Sprite* plus = frame("CommonResource/goldAdd.png");
    // The plus sits 16 units in from the bar's right edge and is centred vertically.
    plus->setPosition(bar.width - 16, bar.height / 2);
    goldImage->addChild(plus);
    auto* gold = MenuItemNormalSprite::create(goldImage, -1);
    label(gold, "980", "CommonResource/number/goldNum", "MainMenu/CommonResource.pvr.ccz", Vec2(0.5f, 0.5f),
          Vec2(bar.width * 0.55f, bar.height / 2));
    addItem(gold, Vec2(245, 150));

    // Each pause button has a normal image and a pressed image shrunk to 0.93. It gets a grey copy
    // as its disabled image only when asked.
    auto pause = [&](bool withDisabled) {
        Sprite* greyed = frame("BottomLayer/pause.png");
        greyed->setColor(Color3B(128, 128, 128));
        return QVMenuItemSprite::create(frame("BottomLayer/pause.png"), frame("BottomLayer/pause.png", 0.93f),
                                        withDisabled ? greyed : nullptr, nullptr, nullptr, false);
    };
    // Four pause buttons: normal, pressed, disabled with the grey image, and disabled without any
    // disabled image.
    addItem(pause(false), Vec2(140, 105));
    addItem(pause(false), Vec2(200, 105))->selected();
    addItem(pause(true), Vec2(260, 105))->setEnabled(false);
    addItem(pause(false), Vec2(140, 40))->setEnabled(false);
    // A prop background with the bomb centred on it, pressed when asked.
    auto prop = [&](bool pressed, const Vec2& position) {
        MenuItem* item =
            addItem(MenuItemNormalSprite::create(frame("BottomLayer/propNormalBg.png"), -1), position);
        Sprite* bomb = frame("BottomLayer/bomb.png");
        bomb->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
        item->addChild(bomb);
        if (pressed) item->selected();
    };
    prop(false, Vec2(200, 40));
    prop(true, Vec2(260, 40));

    // One main loop pass draws the frame that is compared.
    director->mainLoop();
    expectGolden("labels_and_buttons");
}
