#include "shell/BoardStandIn.h"

#include <string>
#include <vector>

#include "game/board/StarLayer.h"
#include "game/layout/PhoneValue.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolutionHelper.h"

USING_NS_CC;

namespace {

constexpr float kBackgroundScale = 1.6f;
constexpr float kBoardX = 2.0f;
constexpr float kBoardYInArt = 139.0f;

// The art folder searched after the class's own, by device class.
std::string fallbackFolder(int deviceClass) {
    switch (deviceClass) {
    case 4:
    case 5:
    case 8:
        return "768x1280";
    case 9:
        return "1536x2048";
    default:
        return "";
    }
}

} // namespace

void setupStandInResolution() {
    quoveras::QVResolutionHelper* resolution = quoveras::QVResolutionHelper::getInstance();
    const Size design = resolution->getDesignResolutionSize();
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(design.width, design.height,
                                                                      ResolutionPolicy::SHOW_ALL);
    Director::getInstance()->setContentScaleFactor(resolution->getScaleFactor());
    std::vector<std::string> paths = {resolution->getResourceFolder()->getCString(), "Sound", "Font"};
    if (std::string fallback = fallbackFolder(resolution->getResolutionKind()); !fallback.empty())
        paths.push_back(fallback);
    FileUtils::getInstance()->setSearchPaths(paths);
}

QVGameData* currentOrNewGame() {
    QVGameUser* player = DataSource::getInstance()->getGameUser();
    QVGameData* game = player->getCurrentGame();
    if (game && !game->isGameOver() && !game->hasNoMoveLeft()) return game;
    game = QVGameData::create();
    game->generateBoard(player->getDdaTier(), game->getStage(), 0);
    player->setCurrentGame(game);
    return game;
}

Scene* BoardStandInLayer::scene(QVGameData* game) {
    Scene* scene = Scene::create();
    if (BoardStandInLayer* layer = create(game)) scene->addChild(layer);
    return scene;
}

BoardStandInLayer* BoardStandInLayer::create(QVGameData* game) {
    auto* layer = new (std::nothrow) BoardStandInLayer();
    if (layer && layer->initWithGame(game)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

BoardStandInLayer::~BoardStandInLayer() {
    CC_SAFE_RELEASE(_game);
}

bool BoardStandInLayer::initWithGame(QVGameData* game) {
    if (!game || !Layer::init()) return false;
    _game = game;
    _game->retain();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kGameSheet);

    if (Sprite* background = Sprite::create("Game/GameBG.webp")) {
        background->setScale(kBackgroundScale);
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        addChild(background, 0);
    }
    _starLayer = StarLayer::create(game);
    if (!_starLayer) return false;
    _starLayer->setAnchorPoint(Vec2::ZERO);
    _starLayer->setPosition(Vec2(kBoardX, phoneValue(kBoardYInArt)));
    _starLayer->setDelegate(this);
    _starLayer->beginAction();
    addChild(_starLayer, 1);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BoardStandInLayer::onEnter() {
    Layer::onEnter();
    if (_entered) return;
    _entered = true;
    const float landing = _starLayer->playEnterAnimation();
    runAction(Sequence::create(DelayTime::create(landing),
                               CallFunc::create([this] { _starLayer->endAction(); }), nullptr));
}

bool BoardStandInLayer::onTouchBegan(Touch* touch, Event*) {
    _starLayer->onTouchCell(_starLayer->convertToNodeSpace(touch->getLocation()));
    return true;
}

void BoardStandInLayer::starLayerDidSelectStars(int count) {
    _selectionPoints = QVGameData::getScoreForStars(count);
}

void BoardStandInLayer::starLayerDidEliminateStars(int count, bool byProp) {
    _selectionPoints = 0;
    _game->addScore(byProp ? QVGameData::getScoreForPropStars(count) : QVGameData::getScoreForStars(count));
}

void BoardStandInLayer::starLayerDidFinishRemainingBonus(int bonus) {
    _game->addScore(bonus);
}

void BoardStandInLayer::starLayerDidSettle() {
    _starLayer->endAction();
}
