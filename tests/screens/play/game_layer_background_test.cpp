#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "game/BoardFixture.h"
#include "game/board/StarLayer.h"
#include "game/model/QVGameData.h"
#include "game/model/Random.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolution.h"
#include "quoveras/resolution/QVResolutionHelper.h"
#include "screens/app/AppDelegate.h"
#include "screens/bars/TopInfoLayer.h"
#include "screens/play/GameLayer.h"
#include "services/localization/QVLanguage.h"
#include "support/screen_test.h"

USING_NS_CC;

namespace {

// The play screen on a device of the class given as the test's parameter, set up as the application
// sets itself up there, drawn headless at half the class's pixels.
class PlayBackgroundTest : public ScreenTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        const Size frame = quoveras::QVResolution::getSizeForKind(GetParam());
        quoveras::QVResolutionHelper::setFrameSizeSource([frame] { return frame; });
        quoveras::QVResolutionHelper::destroyInstance();
        auto* classes = __Array::create();
        for (int kind : {4, 5, 7, 8})
            classes->addObject(quoveras::QVResolution::create(kind));
        quoveras::QVResolutionHelper::getInstance()->setSupportedResolutions(classes);
        ASSERT_EQ(quoveras::QVResolutionHelper::getInstance()->getResolutionKind(), GetParam());

        FileUtils* files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources/");
        files->setWritablePath(root.string());
        quoveras::setCurrentLanguageCode(quoveras::kLanguageEn);
        director = Director::getInstance();
        view = GLViewImpl::createHeadless("Kelvor", Size(frame.width / 2, frame.height / 2));
        director->setOpenGLView(view);
        AppDelegate::setupResolution();
        director->setClock([this] { return stepSeconds; });
        DataSource::getInstance()->getAppSetting()->setEffectSoundOn(false);
    }

    void TearDown() override {
        ScreenTest::TearDown();
        usePortraitFrame();
    }

    // A window-pixel rectangle of the next frame drawn, as RGBA rows.
    std::vector<unsigned char> drawnPixels(const Rect& pixels) {
        auto* drawing = static_cast<GLViewImpl*>(view);
        const std::string file = (root / "frame.png").string();
        bool saved = false;
        drawing->captureNextFrame(file, [&saved](bool ok, const std::string&) { saved = ok; });
        drawing->setNeedsRedraw();
        step();
        Image frame;
        EXPECT_TRUE(saved && frame.initWithImageFile(file));
        std::vector<unsigned char> region;
        for (int y = static_cast<int>(pixels.getMinY()); y < static_cast<int>(pixels.getMaxY()); ++y) {
            const unsigned char* row =
                frame.getData() +
                (static_cast<size_t>(y) * frame.getWidth() + static_cast<size_t>(pixels.getMinX())) * 4;
            region.insert(region.end(), row, row + static_cast<size_t>(pixels.size.width) * 4);
        }
        return region;
    }

    // The window pixels of the design area above a design height.
    Rect pixelsAbove(float designY) const {
        const Rect& port = view->getViewPortRect();
        const Size design = view->getDesignResolutionSize();
        const float bottom = (design.height - designY) * view->getScaleY();
        return Rect(std::ceil(port.origin.x), std::ceil(port.origin.y), std::floor(port.size.width),
                    std::floor(bottom));
    }

    static Sprite* backgroundOf(GameLayer* layer) {
        Texture2D* picture = Director::getInstance()->getTextureCache()->addImage("Game/GameBG.webp");
        for (Node* child : layer->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && picture && sprite->getTexture() == picture) return sprite;
        }
        return nullptr;
    }
};

// The background art is drawn for the phone classes at 1/1.6 of its size and scaled up there only;
// on every class it spans the window's width.
TEST_P(PlayBackgroundTest, TheBackgroundSpansTheWindowOnEveryDeviceClass) {
    const bool phoneClass = GetParam() >= 6 && GetParam() <= 8;
    seedRandom(7);
    QVGameData* game = QVGameData::create();
    setBoardPicture(game, {"1234512345", "2345123451", "3451234511"});
    DataSource::getInstance()->getGameUser()->setCurrentGame(game);
    GameLayer* layer = GameLayer::create();
    ASSERT_NE(layer, nullptr);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    // The banner, then the cats drop in; the picture is taken on the settled board.
    runFor(1.0);
    for (int frame = 0; frame < 20 * 60 && layer->getStarLayer()->isBusy(); ++frame)
        step();
    runFor(1.0);

    Sprite* background = backgroundOf(layer);
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScale(), phoneClass ? 1.6f : 1.0f);
    const Size window = director->getWinSize();
    EXPECT_NEAR(background->getBoundingBox().size.width, window.width, 0.5f);
    EXPECT_EQ(background->getBoundingBox().origin, Vec2::ZERO);
    screenshot("play_background_class" + std::to_string(GetParam()));
}

// The cats dropping in at a stage start pass under the top bar: its rows and its gold bar let the
// background show through, and no cat shows in them while the cats fall past.
TEST_P(PlayBackgroundTest, CatsDroppingInStayUnderTheTopBarsRowsAndGoldBar) {
    seedRandom(7);
    QVGameData* game = QVGameData::create();
    setBoardPicture(game, std::vector<std::string>(10, "1234512345"));
    DataSource::getInstance()->getGameUser()->setCurrentGame(game);
    GameLayer* layer = GameLayer::create();
    Scene* scene = Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    // The bar has come in, the target has blinked and the stage banner runs; no cat has started.
    runFor(2.6);
    const float stripsBottom = layer->getTopInfoLayer()->getStripsBottomInWorld();
    const Rect strips = pixelsAbove(stripsBottom);
    const std::vector<unsigned char> still = drawnPixels(strips);
    int catsSeenUpThere = 0;
    for (int frame = 0; frame < 25; ++frame) {
        runFor(0.1);
        for (Node* cat : layer->getStarLayer()->getChildren())
            catsSeenUpThere += cat->getParent()->convertToWorldSpace(cat->getPosition()).y > stripsBottom;
        EXPECT_TRUE(drawnPixels(strips) == still) << "frame " << frame;
    }
    EXPECT_GT(catsSeenUpThere, 0) << "the cats fell past the strips while the pictures were taken";
}

INSTANTIATE_TEST_SUITE_P(DeviceClasses, PlayBackgroundTest, ::testing::Values(4, 5, 7, 8));

} // namespace
