#include <gtest/gtest.h>

#include <string>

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
    setBoardPicture(game, {"1234512345", "2345123451", "3451234512"});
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

INSTANTIATE_TEST_SUITE_P(DeviceClasses, PlayBackgroundTest, ::testing::Values(4, 5, 7, 8));

} // namespace
