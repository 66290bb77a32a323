/*
 * Shared fixture for the board tests. It sets up a headless director on a 768×1280 portrait view
 * with the play screen's resource paths and sprite sheet, and a fixed clock of 1/256 s per frame
 * so animation times fall on whole frames. RecordingDelegate turns every board callback into a
 * text line stamped by the fixture's clock and keeps a running score. The helpers build a board
 * from a text picture, touch cells, advance frames and compare the sprites with the model.
 * showBoard must run before any helper that reads board, and startClock or touchCell before the
 * calls whose times a test reads.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/board/RemovalRecords.h"
#include "game/board/StarLayer.h"
#include "game/board/StarLayerDelegate.h"
#include "game/board/StarSprite.h"
#include "game/records/DataSource.h"
#include "game/records/QVAppSetting.h"
#include "support/game_ending.h"

// Every call the board makes, with the game time it came at.
class RecordingDelegate : public StarLayerDelegate {
public:
    // seconds is the fixture clock's reading when the board made the call, or 0 while no clock is
    // set. what is the text used for matching.
    struct Call {
        double seconds;
        std::string what;
    };

    void starLayerActionBegan() override { record("began"); }
    void starLayerActionEnded() override { record("ended"); }
    void starLayerDidSelectStars(int count) override { record("select " + std::to_string(count)); }
    void starLayerDidEliminateStars(int count, bool byProp) override {
        record("eliminate " + std::to_string(count) + (byProp ? " prop" : " touch"));
        // Eliminations add QVGameData's score for that many stars, using the prop table when
        // byProp is true. The final stage bonus is added in starLayerDidFinishRemainingBonus.
        score += byProp ? QVGameData::getScoreForPropStars(count) : QVGameData::getScoreForStars(count);
    }
    void starLayerShowEliminateScore(int count, cocos2d::Node* lastStar, bool byProp) override {
        // " nowhere" marks a popup asked for with a null last star.
        record("popup " + std::to_string(count) + (byProp ? " prop" : " touch") +
               (lastStar ? "" : " nowhere"));
    }
    void starLayerDidEliminateStar(StarEliminateParam* param) override {
        record("burst " + std::to_string(param->getScore()));
    }
    void starLayerNoMoreMoves() override { record("no moves"); }
    void starLayerDidRemoveRemainingStar(int bonus) override { record("left " + std::to_string(bonus)); }
    void starLayerDidFinishRemainingBonus(int bonus) override {
        record("bonus " + std::to_string(bonus));
        score += bonus;
    }
    void starLayerDidSettle() override { record("settle"); }

    // The calls whose text starts with prefix.
    std::vector<Call> named(const std::string& prefix) const {
        std::vector<Call> found;
        for (const Call& call : calls) {
            // rfind with position 0 only checks for prefix at the very start, so this is a
            // starts-with test. For example "bonus" matches "bonus 1820", but "left" does not
            // match "select 2".
            if (call.what.rfind(prefix, 0) == 0) found.push_back(call);
        }
        return found;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const Call& call : calls)
            all.push_back(call.what);
        return all;
    }

    // Set by SetUp to the fixture's now(). Before that, record stamps calls with 0.0.
    std::function<double()> clock;
    std::vector<Call> calls;
    // Scored as the play screen scores.
    int score = 0;

private:
    void record(const std::string& what) { calls.push_back({clock ? clock() : 0.0, what}); }
};

// A board on a running scene with the play screen's resources, stepped with a fine fixed step so
// that times can be read off the frames.
class BoardTest : public TempDirTest {
protected:
    // 1/256 is exact in binary, so frame counts turn into times without rounding. For example,
    // runFor(0.2) steps ceil(51.2) = 52 frames, which is 0.203125 s. The tolerance of 4 frames is
    // 0.015625 s.
    static constexpr float kStep = 1.0f / 256.0f;
    // A chain of delayed calls may start each link one frame late.
    static constexpr double kTimeTolerance = 4 * kStep;

    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
        files->setDefaultResourceRootPath(KELVOR_BINARY_DIR "/Resources");
        files->setSearchPaths({"768x1280", "Sound"});
        // Anything the game writes goes under the per-test temporary directory.
        files->setWritablePath(root.string());
        director = cocos2d::Director::getInstance();
        director->setOpenGLView(cocos2d::GLViewHeadless::create(cocos2d::Size(768, 1280)));
        director->setContentScaleFactor(1.6f);
        // Every mainLoop advances game time by exactly kStep, whatever the wall clock does, so
        // scheduled actions and delays run on whole frames.
        director->setClock([] { return kStep; });
        cocos2d::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Game/GameLayer/Game.plist");
        settings()->setEffectSoundOn(false);
        scene = cocos2d::Scene::create();
        director->runWithScene(scene);
        // One frame lets the director enter the scene before tests add boards or nodes to it.
        step();
        game = QVGameData::create();
        // create returns an autoreleased object, so the fixture retains it for the whole test and
        // releases it in TearDown.
        game->retain();
        recorder.clock = [this] { return now(); };
    }

    void TearDown() override {
        game->release();
        // The game data is released before endGameForNextTest, and the base tear-down runs last.
        endGameForNextTest();
        TempDirTest::TearDown();
    }

    static QVAppSetting* settings() { return DataSource::getInstance()->getAppSetting(); }

    // The board of a picture (top row first), every cat standing on its cell, the board idle.
    StarLayer* showBoard(const std::vector<std::string>& picture) {
        // The model is filled from the picture before the board is built from it. Every sprite is
        // then put on its cell centre, so position checks do not depend on how the board first
        // lays the sprites out.
        setBoardPicture(game, picture);
        board = StarLayer::create(game);
        board->setDelegate(&recorder);
        scene->addChild(board);
        for (StarSprite* sprite : sprites()) {
            const StarData* star = sprite->getStarData();
            sprite->setPosition(board->getCellCenter(star->getPosX(), star->getPosY()));
        }
        return board;
    }

    void touchCell(int column, int row) {
        startClock();
        // The clock restarts before the touch, so the calls it causes are timed from the next
        // frame.
        board->onTouchCell(board->getCellCenter(column, row));
    }

    // The next frame is time 0 of the calls recorded from now on.
    void startClock() { origin = frame + 1; }
    double now() const { return static_cast<double>(frame - origin) * kStep; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            director->mainLoop();
        }
    }
    // Rounds up to whole frames, so runFor(0.1) steps ceil(25.6) = 26 frames.
    void runFor(double seconds) { step(static_cast<int>(std::ceil(seconds / kStep))); }
    // Steps until the board makes a call starting with prefix (at most 10 s); returns its time.
    double runUntil(const std::string& prefix) {
        // The loop is capped at 10 / kStep = 2560 frames and stops on the first frame after which
        // a matching call exists. After a failed expectation the result is 0.0.
        for (int i = 0; i < static_cast<int>(10.0f / kStep) && recorder.named(prefix).empty(); ++i)
            step();
        EXPECT_FALSE(recorder.named(prefix).empty()) << "no call " << prefix;
        return recorder.named(prefix).empty() ? 0.0 : recorder.named(prefix).front().seconds;
    }

    std::vector<StarSprite*> sprites() const {
        std::vector<StarSprite*> all;
        cocos2d::DictElement* element = nullptr;
        // CCDICT_FOREACH follows the dictionary's own order, so the returned sprites are not
        // sorted by cell.
        CCDICT_FOREACH(board->getSprites(), element) {
            all.push_back(static_cast<StarSprite*>(element->getObject()));
        }
        return all;
    }
    std::vector<std::string> selectionKeys() const {
        std::vector<std::string> keys;
        cocos2d::DictElement* element = nullptr;
        CCDICT_FOREACH(board->getSelection(), element) {
            keys.emplace_back(element->getStrKey());
        }
        return keys;
    }
    StarSprite* spriteAt(int column, int row) const {
        // keyFor gives the key the board's sprite dictionary uses for that cell.
        return static_cast<StarSprite*>(board->getSprites()->objectForKey(StarData::keyFor(column, row)));
    }
    std::vector<std::string> picture() const { return boardPicture(game); }

    // Sprites and model hold the same cats under the same keys, each sprite on its cell.
    void expectBoardConsistent() const {
        // Dictionary keys are unique, so each sprite has its own star key. Together with equal
        // counts, the per-sprite checks mean neither side holds a cat the other lacks.
        EXPECT_EQ(board->getSprites()->count(), game->getStars()->count());
        for (StarSprite* sprite : sprites()) {
            StarData* star = sprite->getStarData();
            EXPECT_EQ(board->getSprites()->objectForKey(star->getKey()), sprite) << star->getKey();
            EXPECT_EQ(game->getStarAt(star->getPosX(), star->getPosY()), star) << star->getKey();
            const cocos2d::Vec2 cell = board->getCellCenter(star->getPosX(), star->getPosY());
            // The 0.01 margin absorbs float rounding in where the actions leave the sprites.
            EXPECT_NEAR(sprite->getPositionX(), cell.x, 0.01) << star->getKey();
            EXPECT_NEAR(sprite->getPositionY(), cell.y, 0.01) << star->getKey();
        }
    }

    cocos2d::Director* director = nullptr;
    cocos2d::Scene* scene = nullptr;
    QVGameData* game = nullptr;
    StarLayer* board = nullptr;
    RecordingDelegate recorder;
    // frame counts every step since SetUp, and origin is the frame at which now() reads zero.
    int frame = 0;
    int origin = 0;
};

// Times of the recorded calls.
inline std::vector<double> timesOf(const std::vector<RecordingDelegate::Call>& calls) {
    std::vector<double> times;
    for (const auto& call : calls)
        times.push_back(call.seconds);
    return times;
}

// Sizes must match, and each time is compared with the expected value at the same index, so the
// order of the calls matters as well as their times.
MATCHER_P2(TimesNear, expected, tolerance, "") {
    if (arg.size() != expected.size()) return false;
    for (size_t i = 0; i < arg.size(); ++i) {
        if (std::fabs(arg[i] - expected[i]) > tolerance) return false;
    }
    return true;
}
