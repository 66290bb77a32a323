#pragma once

class QVGameData;
class QVGameUser;

// The one place a lost stage is played on. Each call changes the records at once -- the count,
// the flags, the gold and the stage played again --, logs the play-on and asks for a save at the
// end of the frame, so a run that ends the moment after, even killed, keeps it whatever the screen
// still shows.
namespace PlayOn {

// The event every play-on step is logged under.
constexpr const char* kEvent = "PlayOn";

// The first gold play-on of a stage is free; a later one needs the price in gold.
bool canPayWithGold(int price);
// A later gold play-on of the stage is counted and paid.
void withGold(QVGameData& game, int price);
// A watched video plays on, once a stage and free.
void withVideo(QVGameData& game);
// A new stage or a new game: its first gold play-on is free again.
void makeNextFree(QVGameUser& player);

} // namespace PlayOn
