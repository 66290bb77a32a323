/*
 * Lets a lost stage be played on, paid with gold or with a watched video. The record's play-on
 * flag makes the first gold play-on free. withGold charges only once the flag is set and then sets
 * it. makeNextFree clears it again.
 */
#include "game/records/PlayOn.h"

#include <algorithm>
#include <string>

#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/GoldSources.h"
#include "game/records/QVGameUser.h"
#include "game/records/Wallet.h"
#include "services/analytics/EventLog.h"

namespace {

// Later play-ons are logged as this one.
constexpr int kLastCountedPlayOn = 11;

void payForPlayOn(QVGameData& game, int price) {
    game.addPlayOnNum(1);
    // The seventh play-on logs the event name plus "7"; from the eleventh on, every play-on logs
    // "11".
    const int counted = std::min(game.getPlayOnNum(), kLastCountedPlayOn);
    EventLog::logEvent((PlayOn::kEvent + std::to_string(counted)).c_str());
    EventLog::logEventLabel(PlayOn::kEvent, "Gold_Success");
    Wallet::spendGold(kGoldForPlayOn, price);
}

// The new board is eased by the play-ons already taken.
void playStageAgain(QVGameData& game, const QVGameUser& player) {
    // The replay takes the player's tier, and a save is asked for so the new board reaches disk at
    // the end of the frame.
    game.replayStage(player.getDdaTier());
    DataSource::requestSave();
}

} // namespace

namespace PlayOn {

bool canPayWithGold(int price) {
    const QVGameUser* player = gameUser();
    // With the flag clear the play-on costs nothing, so any balance is enough.
    return !player->getDidPlayOnGame() || player->getGold() >= price;
}

void withGold(QVGameData& game, int price) {
    QVGameUser* player = gameUser();
    // The charge depends on the flag before this play-on. The flag is set only after the replay,
    // so the first play-on stays free.
    if (player->getDidPlayOnGame()) payForPlayOn(game, price);
    playStageAgain(game, *player);
    player->setDidPlayOnGame(true);
}

void withVideo(QVGameData& game) {
    // The game is marked as having used its video play-on; no gold is spent.
    game.setDidUseVideoPlayOn(true);
    EventLog::logEventLabel(kEvent, "Video_Completed");
    EventLog::logEvent("Video_PlayOnCompleted");
    playStageAgain(game, *gameUser());
}

void makeNextFree(QVGameUser& player) {
    player.setDidPlayOnGame(false);
}

} // namespace PlayOn
