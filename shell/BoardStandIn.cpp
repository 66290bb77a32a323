#include "shell/BoardStandIn.h"

#include <string>
#include <vector>

#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/QVGameUser.h"
#include "quoveras/resolution/QVResolutionHelper.h"

USING_NS_CC;

namespace {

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
