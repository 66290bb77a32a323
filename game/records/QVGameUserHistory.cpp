#include <algorithm>
#include <utility>
#include <vector>

#include "game/model/QVGameData.h"
#include "game/records/QVGameUser.h"

USING_NS_CC;

namespace {

QVGameData* recordAt(__Array* records, ssize_t index) {
    return static_cast<QVGameData*>(records->getObjectAtIndex(index));
}

// The history's order: best score first, and of two equal scores the older game ahead, so only a
// strictly better score moves forward.
bool isBetterScore(int score, int other) {
    return score > other;
}

void sortByScore(__Array* records) {
    const ssize_t count = records->count();
    for (ssize_t pass = 0; pass + 1 < count; ++pass) {
        for (ssize_t i = 0; i + 1 < count - pass; ++i) {
            if (isBetterScore(recordAt(records, i + 1)->getScore(), recordAt(records, i)->getScore()))
                records->exchangeObjectAtIndex(i, i + 1);
        }
    }
}

} // namespace

void QVGameUser::keepBestGames(std::vector<quoveras::QVCoder*>& saved) {
    std::vector<std::pair<int, quoveras::QVCoder*>> scored;
    for (quoveras::QVCoder* game : saved)
        scored.emplace_back(QVGameData::decodeScore(game), game);
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return isBetterScore(a.first, b.first); });
    saved.clear();
    scored.resize(std::min(scored.size(), static_cast<size_t>(kHistoryCapacity)));
    for (const auto& entry : scored)
        saved.push_back(entry.second);
}

void QVGameUser::setHistoryRecords(__Array* records) {
    if (!records) return;
    auto* history = __Array::createWithCapacity(kHistoryCapacity);
    history->addObjectsFromArray(records);
    setHistoryRecordArray(history);
}

void QVGameUser::saveCurrentGameToHistory() {
    if (!_currentGame) return;
    _currentGame->restoreReplayScore();
    if (_currentGame->getScore() < 1 || !_historyRecordArray) return;

    auto* records = __Array::createWithArray(_historyRecordArray);
    _currentGame->setGameOver(true);
    if (records->containsObject(_currentGame)) return;

    records->addObject(_currentGame);
    sortByScore(records);
    if (records->count() > kHistoryCapacity) records->removeLastObject();
    setHistoryRecords(records);
}

bool QVGameUser::isCurrentGameInHistory() const {
    if (!_historyRecordArray || !_currentGame || _currentGame->getScore() < 1) return true;
    return _historyRecordArray->containsObject(_currentGame);
}

void QVGameUser::closeOtherHistoryGames() {
    if (!_historyRecordArray) return;
    for (Ref* element : *_historyRecordArray) {
        auto* record = static_cast<QVGameData*>(element);
        if (record != _currentGame) record->setGameOver(true);
    }
}

// A game saved while its game-over question was open (the program was closed or ended in the
// background) is over but never reached the history; it goes there as a game over would put it.
void QVGameUser::saveLostGameToHistory() {
    if (_currentGame && _currentGame->isGameOver() && !isCurrentGameInHistory()) saveCurrentGameToHistory();
}

void QVGameUser::fixHighLevelFromHistory() {
    if (getHighLevel() > 0 || !_historyRecordArray) return;
    int highest = getHighLevel();
    for (Ref* element : *_historyRecordArray)
        highest = std::max(highest, static_cast<QVGameData*>(element)->getStage());
    setHighLevel(highest);
}
