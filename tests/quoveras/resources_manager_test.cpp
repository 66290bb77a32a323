/*
 * Checks that the resources manager marks the textures of the sprites it creates as purgeable. It
 * also checks that removeUnusedTextures drops only purgeable textures that no node still uses.
 * TearDown empties the texture cache so each test starts without cached textures.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "engine/engine_fixture.h"
#include "quoveras/resources/QVResourcesManager.h"

USING_NS_CC;
using quoveras::QVResourcesManager;

namespace {

// This file is loaded through the manager, so its texture is marked; kPlain is loaded directly and
// is not.
const std::string kPurgeable = KELVOR_SOURCE_DIR "/tests/engine/fixtures/packed/source/ring.png";
const std::string kPlain = KELVOR_SOURCE_DIR "/tests/engine/fixtures/packed/source/bar.png";

class ResourcesManager : public EngineTest {
protected:
    void TearDown() override {
        director->getTextureCache()->removeAllTextures();
        EngineTest::TearDown();
    }

    static bool cached(const std::string& file) {
        return Director::getInstance()->getTextureCache()->getTextureForKey(file);
    }
    static void drainPool() { PoolManager::getInstance()->getCurrentPool()->clear(); }
};

} // namespace

TEST_F(ResourcesManager, PurgingKeepsTexturesInUseAndThoseNotMarked) {
    Scene* scene = runScene();
    Sprite* shown = QVResourcesManager::getInstance()->createSprite(kPurgeable);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->getTexture()->isPurgeable());
    scene->addChild(shown);
    Sprite* plain = Sprite::create(kPlain);
    EXPECT_FALSE(plain->getTexture()->isPurgeable());
    // Clearing the pool releases the references left by create, so only the scene keeps the shown
    // sprite alive, and nothing keeps the plain one.
    drainPool();

    QVResourcesManager::getInstance()->removeUnusedTextures();
    EXPECT_TRUE(cached(kPurgeable)) << "still shown";
    EXPECT_TRUE(cached(kPlain)) << "never marked";

    shown->removeFromParent();
    // With the sprite off the scene, nothing uses the purgeable texture any more.
    QVResourcesManager::getInstance()->removeUnusedTextures();
    EXPECT_FALSE(cached(kPurgeable));
    EXPECT_TRUE(cached(kPlain));
}

TEST_F(ResourcesManager, AMissingPictureGivesNoSprite) {
    // A missing file gives null rather than an empty sprite.
    EXPECT_EQ(QVResourcesManager::getInstance()->createSprite("no-such-picture.png"), nullptr);
}
