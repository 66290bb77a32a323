/*
 * Checks how language-suffixed picture names are chosen and how a language-fit sprite swaps its
 * frame. The fixture registers four 4x4 frames for Title, each on a different texture, so a
 * sprite's texture shows which name it took. TearDown clears the frame cache and restores English,
 * so later tests see neither these frames nor the changed language.
 */
#include <gtest/gtest.h>

#include <string>

#include "cocos2d.h"
#include "engine/engine_fixture.h"
#include "services/localization/QVLanguage.h"
#include "services/localization/QVLanguageFitSprite.h"
#include "services/localization/QVLanguageFitString.h"

USING_NS_CC;
using namespace quoveras;

namespace {

// Picture files from the engine tests' fixtures; only their distinct textures matter.
const std::string kPictures = KELVOR_SOURCE_DIR "/tests/engine/fixtures/packed/source/";

class LanguageFit : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Each language's picture a different texture, so a sprite shows which one it took.
        addFrame("Title_En.png", "arrow.png");
        addFrame("Title_De.png", "bar.png");
        addFrame("Title_Zh.png", "ell.png");
        addFrame("Title_Th.png", "ring.png");
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        setCurrentLanguageCode(kLanguageEn);
        EngineTest::TearDown();
    }

    static void addFrame(const std::string& name, const std::string& picture) {
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(kPictures + picture, Rect(0, 0, 4, 4)), name);
    }
    static std::string fitted(const char* base, int code) {
        // The global language is set first, because the fit string is created for whatever
        // language is current.
        setCurrentLanguageCode(code);
        return QVLanguageFitString::create(base)->getFileName();
    }
    static Texture2D* textureOf(const char* frameName) {
        return SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)->getTexture();
    }
};

} // namespace

TEST_F(LanguageFit, NamesTakeTheLanguageSuffixOrFallBack) {
    // This frame is registered only in this test. Zht picks it here because the frame exists,
    // while the Nothing cases below show that without a frame the Zh name is returned unchecked.
    addFrame("Title_Zh_tr.png", "bar.png");
    struct Case {
        int code;
        const char* name;
    } cases[] = {
        {kLanguageEn, "Title_En.png"}, {kLanguageDe, "Title_De.png"},     {kLanguageTh, "Title_Th.png"},
        {kLanguageZh, "Title_Zh.png"}, {kLanguageZht, "Title_Zh_tr.png"}, {kLanguageRu, "Title_En.png"},
        {kLanguageId, "Title_En.png"}, {kLanguageVi, "Title_En.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitted("Title", c.code), c.name) << c.code;
    EXPECT_EQ(fitted("Nothing", kLanguageZht), "Nothing_Zh.png") << "the fallback is not looked up";
    EXPECT_EQ(fitted("Nothing", kLanguagePt), "Nothing_En.png");
    EXPECT_EQ(QVLanguageFitString::create(nullptr), nullptr);
}

TEST_F(LanguageFit, SpritesFollowTheLanguage) {
    setCurrentLanguageCode(kLanguageEn);
    QVLanguageFitSprite* sprite = QVLanguageFitSprite::create("Title");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), textureOf("Title_En.png"));

    setCurrentLanguageCode(kLanguageDe);
    EXPECT_EQ(sprite->getTexture(), textureOf("Title_En.png")) << "only the notification changes it";
    __NotificationCenter::getInstance()->postNotification(
        QVLanguageFitSprite::kLanguageDidChangedNotification);
    EXPECT_EQ(sprite->getTexture(), textureOf("Title_De.png"));

    // No frame exists for any Nothing name, so creation fails and returns null rather than a
    // sprite without a picture.
    EXPECT_EQ(QVLanguageFitSprite::create("Nothing"), nullptr);
}

TEST_F(LanguageFit, AGoneSpriteNoLongerListens) {
    auto* sprite = QVLanguageFitSprite::create("Title");
    // The retain and release pair leaves only the autorelease reference, so clearing the pool
    // destroys the sprite. The test passes if posting the notification afterwards does not reach
    // it.
    sprite->retain();
    sprite->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    __NotificationCenter::getInstance()->postNotification(
        QVLanguageFitSprite::kLanguageDidChangedNotification);
    SUCCEED();
}
