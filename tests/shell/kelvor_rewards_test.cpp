#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "game/BoardFixture.h"
#include "game/model/QVGameData.h"
#include "game/records/DataSource.h"
#include "game/records/PropData.h"
#include "game/records/QVAppInfo.h"
#include "game/records/QVGameUser.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/coding/QVCoder.h"
#include "services/localization/QVLanguage.h"
#include "shell/returning_player.h"
#include "shell/run_command.h"

USING_NS_CC;

namespace {

// One pair at the bottom left; what is left has no move and earns no bonus, so popping the pair
// loses the first stage.
const std::vector<std::string> kOnePairThenLost = {"4545454545", "1123232323"};
const std::vector<std::string> kFullBoard = {"5241352413", "4135241352", "3524135241", "2413524135",
                                             "1352413524", "5241352413", "4131111352", "3524135241",
                                             "2411114135", "1352413524"};

// Window pixels at the default frame (540 x 960) and game times of the run, with the menu's
// Continue tapped at 3 s: the board takes touches from about 9 s; after the pair is popped at
// 10.3 s the game-over dialog comes in at about 15.8 s and stands from about 16.2 s.
const char* const kContinueThenLose = "3.0 tap 270 540\n"
                                      "10.0 tap 29 835\n"
                                      "10.3 tap 29 835\n";
const char* const kPlayOnButton = "270 485";

// A touch of a script, in pixels of the default frame (540 x 960).
struct Tap {
    double at;
    double x;
    double y;
};

// The taps as script lines for a frame that scale times the default one.
std::string scriptOf(const std::vector<Tap>& taps, double scale) {
    std::string script;
    for (const Tap& tap : taps)
        script += std::to_string(tap.at) + " tap " + std::to_string(tap.x * scale) + " " +
                  std::to_string(tap.y * scale) + "\n";
    return script;
}

// Where things are, in the default frame: the rewarded video's close button (it reads "Reward
// granted" 10 s after the video was asked for), and the main menu's store, lucky-spin and
// mystery-box buttons.
constexpr double kVideoCloseX = 487, kVideoCloseY = 38;
constexpr double kMenuButtonsY = 915;
constexpr double kStoreX = 148, kSpinX = 245, kMysteryBoxX = 430;

// The real program replaying a player's touches from a prepared save, then what it saved.
class KelvorRewards : public ProgramFolderTest {
protected:
    // Plays a script on the program over the saved records (saving the prepared ones first); it
    // ends with a close, which saves. The records are read back afresh afterwards.
    void replay(const std::string& script, double closeAt, const std::string& options = "") {
        DataSource::saveShared();
        playSaved(script, closeAt, options);
    }

    // The same over what is saved already.
    void playSaved(const std::string& script, double closeAt, const std::string& options = "") {
        DataSource::destroyInstance();
        writeFile("script.txt", script + std::to_string(closeAt) + " event close\n");
        const Outcome outcome = run("env -u KELVOR_SAVE_KEY -u KELVOR_CONFIG_URL " KELVOR_BINARY_DIR
                                    "/kelvor --headless --draw-only-screenshots --seed 1 --seconds " +
                                    std::to_string(closeAt + 1) + " --data-dir " + path("data") +
                                    " --script " + path("script.txt") + " " + options);
        ASSERT_EQ(outcome.status, 0) << outcome.output;
    }

    enum class Leaving { kMinimised, kClosed, kTerminated, kKilled };

    // Plays a script on the program over the saved records (saving the prepared ones first) and ends
    // the run at a moment: minimised, and then ended by the system once it has saved (SIGKILL, as a
    // phone ends an application in the background); closed; sent SIGTERM (a desktop logout) while
    // it stands still without the focus; or killed while it plays on (SIGKILL, as a crash, an
    // out-of-memory kill or a power cut ends it). The records are read back afresh afterwards.
    void playAndLeave(const std::string& script, double at, Leaving way, const std::string& frame) {
        DataSource::saveShared();
        DataSource::destroyInstance();
        const std::string still = path("still.png");
        std::filesystem::remove(still);
        // The script's kill comes once the saves asked for before it are on disk.
        const char* const endings[] = {" event minimize\n", " event close\n", " event focus-lost\n",
                                       " kill\n"};
        std::string ending = std::to_string(at) + endings[static_cast<int>(way)];
        if (way == Leaving::kMinimised) ending += std::to_string(at + 0.1) + " kill\n";
        writeFile("script.txt", script + ending);
        // The script ends the run; a run that stands still is signalled once its picture is taken.
        std::vector<std::string> options = {
            "--headless", "--draw-only-screenshots", "--seed",     "1",          "--frame-size", frame,
            "--script",   path("script.txt"),        "--data-dir", path("data"), "--seconds",    "100000"};
        // The picture tells the test that the game stands still without the focus.
        if (way == Leaving::kTerminated) {
            options.push_back("--screenshot");
            options.push_back(std::to_string(at + 0.05) + ":" + still);
        }
        const pid_t pid = startKelvor(options, path("log.txt"));
        ASSERT_GT(pid, 0);
        if (way == Leaving::kTerminated) {
            ASSERT_TRUE(reachedBeforeItsEnd(pid, [&] { return std::filesystem::exists(still); }))
                << readFile("log.txt");
            ::kill(pid, SIGTERM);
        }
        const int status = waitForEnd(pid);
        if (way == Leaving::kClosed || way == Leaving::kTerminated) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << readFile("log.txt");
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status << readFile("log.txt");
        }
        DataSource::destroyInstance();
    }

    // Half the default frame draws fast and keeps its layout.
    static constexpr double kScale = 0.5;
    static constexpr const char* kFrame = "270x480";

    // Something the player earns, pays or clears, from a prepared save; the last tap earns it.
    struct Flow {
        const char* name;
        std::function<void()> prepare;
        std::vector<Tap> taps;
        std::function<void()> expectRewardOnce;
    };

    // The rewards: the last tap closes the watched video, or opens the box.
    std::vector<Flow> rewardFlows() {
        return {
            {"the gift box's fifth video",
             [] {
                 QVGameData* game = prepareGame(kFullBoard, 100);
                 game->nextStage(1);
                 game->nextStage(1);
                 setBoardPicture(game, kFullBoard);
                 // Stage 3 starts with the gift-box guide, which leads to the pick.
                 player()->setDidGuideGiftBox(false);
                 player()->setVideoCountOfGiftBox(4);
             },
             {{3.0, 270, 580},
              {10.0, 50, 245},
              {10.5, 398, 410},
              {12.0, 390, 763},
              {23.5, kVideoCloseX, kVideoCloseY}},
             [] {
                 EXPECT_EQ(player()->getGold(), 120);
                 EXPECT_EQ(player()->getVideoCountOfGiftBox(), 0) << "the row starts again";
                 EXPECT_EQ(player()->getOpenGiftBoxCount(), 1);
             }},
            {"the game-over dialog's video play-on",
             [] { prepareGame(kOnePairThenLost, 0); },
             {{3.0, 270, 580},
              {10.0, 29, 835},
              {10.3, 29, 835},
              {16.5, 270, 557},
              {27.5, kVideoCloseX, kVideoCloseY}},
             [this] {
                 quoveras::QVCoder* saved = savedPlayer();
                 ASSERT_NE(saved, nullptr);
                 __Array* history = saved->decodeArrayForKey("HistoryRecordArray");
                 EXPECT_TRUE(!history || history->count() == 0) << "the game was put in the history";
                 QVGameData* game = player()->getCurrentGame();
                 ASSERT_NE(game, nullptr);
                 EXPECT_FALSE(game->isGameOver()) << "the stage is played again";
                 EXPECT_TRUE(game->getDidUseVideoPlayOn());
                 EXPECT_EQ(game->getScore(), 0);
             }},
            {"the store's video",
             [] { preparePlayer(100); },
             {{3.0, kStoreX, kMenuButtonsY}, {4.0, 403, 738}, {15.5, kVideoCloseX, kVideoCloseY}},
             [] {
                 EXPECT_EQ(player()->getGold(), 103);
                 EXPECT_EQ(player()->getShopVideoAdsCount(), 1);
             }},
            {"the lucky spin's video",
             [] { preparePlayer(100); },
             {{3.0, kSpinX, kMenuButtonsY}, {4.0, 270, 480}, {15.5, kVideoCloseX, kVideoCloseY}},
             [] {
                 EXPECT_EQ(player()->getRouletteVideoAdsPlayCount(), 1);
                 // Gold or magic fish, one prize of the wheel.
                 const std::pair<int, int> won(player()->getGold() - 100, player()->getPropCount(1) - 3);
                 const std::vector<std::pair<int, int>> prizes = {{0, 1}, {2, 0}, {0, 2}, {4, 0},
                                                                  {0, 3}, {8, 0}, {0, 5}, {10, 0}};
                 EXPECT_THAT(prizes, ::testing::Contains(won));
             }},
            {"the mystery box",
             [] {
                 preparePlayer(100);
                 player()->setDidGainMysteryBox(false);
                 player()->setNeedCheckMysteryBox(false);
             },
             {{3.0, kMysteryBoxX, kMenuButtonsY}, {4.5, 270, 800}},
             [] {
                 EXPECT_TRUE(player()->getDidGainMysteryBox()) << "the box is not ready again";
                 // Gold, then two different props, one each.
                 EXPECT_THAT(player()->getGold() - 100, ::testing::AllOf(::testing::Ge(2), ::testing::Le(6)));
                 std::vector<int> props;
                 for (int prop = 1; prop <= 4; ++prop)
                     props.push_back(player()->getPropCount(prop) - 3);
                 EXPECT_THAT(props, ::testing::UnorderedElementsAre(0, 0, 1, 1));
             }},
            {"the welcome gift",
             // A new player: fresh records.
             [] { DataSource::getInstance(); },
             {{4.5, 270, 598}},
             [] {
                 EXPECT_EQ(player()->getGold(), 100);
                 EXPECT_TRUE(player()->getDidRewardsGoldOfNewUser());
             }},
        };
    }

    // Prepares a fresh folder, plays the flow at half the default frame and ends the run at a
    // moment: what was earned is in the save once, and the next start neither pays nor offers it
    // again.
    void leaveAndStartAgain(const Flow& flow, double at, Leaving way) {
        DataSource::destroyInstance();
        std::filesystem::remove_all(path("data"));
        std::filesystem::create_directories(path("data"));
        flow.prepare();
        playAndLeave(scriptOf(flow.taps, kScale), at, way, kFrame);
        flow.expectRewardOnce();
        SCOPED_TRACE("after the next start");
        playSaved("", 1, std::string("--frame-size ") + kFrame);
        flow.expectRewardOnce();
    }

    // The player's record as the program saved it, before any loading step touches it.
    quoveras::QVCoder* savedPlayer() const {
        bool ok = false;
        __Dictionary* root = quoveras::QVKeyedArchiver::unarchive(
            quoveras::QVKeyedArchiver::getDefaultKey(), __String::create(path("data/userdata.bin")), &ok);
        EXPECT_TRUE(ok && root);
        return root ? dynamic_cast<quoveras::QVCoder*>(root->objectForKey("gameUser")) : nullptr;
    }
};

TEST_F(KelvorRewards, APlayOnTappedAgainAndAgainThroughTheEntranceChargesOnce) {
    prepareGame(kOnePairThenLost, 100);
    player()->setDidPlayOnGame(true);
    std::string taps = kContinueThenLose;
    for (int tenths = 156; tenths <= 170; ++tenths)
        taps += std::to_string(tenths / 10.0) + " tap " + kPlayOnButton + "\n";
    replay(taps, 22);
    EXPECT_EQ(player()->getGold(), 80);
    QVGameData* game = player()->getCurrentGame();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(game->getPlayOnNum(), 1);
    EXPECT_EQ(game->getScore(), game->getPlayOnBonusScore()) << "the bonus is counted once";
}

TEST_F(KelvorRewards, AStoreVideoOverTheGameOverDialogPaysTheStoreOnly) {
    prepareGame(kOnePairThenLost, 0);
    player()->setDidPlayOnGame(true);
    // Play on without gold opens the store; its video (10 s) is watched and closed.
    replay(std::string(kContinueThenLose) + "16.5 tap " + kPlayOnButton +
               "\n"
               "17.5 tap 403 768\n"
               "29.5 tap 487 38\n",
           33);
    EXPECT_EQ(player()->getGold(), 3);
    EXPECT_EQ(player()->getShopVideoAdsCount(), 1);
    QVGameData* game = player()->getCurrentGame();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isGameOver()) << "the game-over dialog played on without its own video";
    EXPECT_FALSE(game->getDidUseVideoPlayOn());
}

// The back key during the game-over dialog's video is the video's: it closes the video as its close
// button would, paying the play-on only for a video that ran to its end (10 s), and never reaches
// the dialog, where it would give the game up.
TEST_F(KelvorRewards, TheBackKeyDuringThePlayOnVideoClosesTheVideoOnly) {
    struct Case {
        const char* name;
        std::string script;
        double closeAt;
        bool playsOn;
    };
    const Case cases[] = {
        {"closed early", "16.5 tap 270 557\n19.0 key back\n", 23, false},
        {"closed after its end", "16.5 tap 270 557\n27.5 key back\n", 31, true},
        {"closed early, then another watched",
         "16.5 tap 270 557\n19.0 key back\n21.0 tap 270 557\n31.5 key back\n", 35, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareGame(kOnePairThenLost, 0);
        replay(kContinueThenLose + c.script, c.closeAt);
        quoveras::QVCoder* saved = savedPlayer();
        ASSERT_NE(saved, nullptr);
        __Array* history = saved->decodeArrayForKey("HistoryRecordArray");
        EXPECT_TRUE(!history || history->count() == 0) << "the game was given up";
        QVGameData* game = player()->getCurrentGame();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getDidUseVideoPlayOn(), c.playsOn);
        EXPECT_EQ(game->isGameOver(), !c.playsOn) << "still at the question, or playing the stage again";
        EXPECT_EQ(game->getScore(), c.playsOn ? 0 : 20);
        EXPECT_EQ(player()->getGold(), 0);
        DataSource::destroyInstance();
        std::filesystem::remove(path("data/userdata.bin"));
    }
}

TEST_F(KelvorRewards, AGiftBoxPickedDuringTheFadeInOpensOnce) {
    QVGameData* game = prepareGame(kFullBoard, 0);
    game->nextStage(1);
    game->nextStage(1);
    setBoardPicture(game, kFullBoard);
    // The gift-box guide of stage 3 leads to the pick, whose boxes are tapped during its fade-in
    // (once the guide has faded out, 10.15 s) and after it (10.3 s), the gold claimed, and the
    // boxes tapped again once the gift box has closed.
    player()->setDidGuideGiftBox(false);
    replay("3.0 tap 270 540\n"
           "10.0 tap 50 245\n"
           "10.17 tap 143 410\n"
           "10.22 tap 143 410\n"
           "10.27 tap 143 410\n"
           "10.5 tap 398 410\n"
           "12.0 tap 123 763\n"
           "15.0 tap 270 410\n"
           "16.5 tap 123 763\n",
           20);
    EXPECT_THAT(player()->getGold(), ::testing::AnyOf(2, 3, 4));
    EXPECT_EQ(player()->getOpenGiftBoxCount(), 1);
}

// A full-screen video covers the game as on the phone: the game stands still under it, however long
// it stays up, and goes on from there once it closes; its reward lands once. Each video is watched
// to its end (10 s) and closed by the back key after 10.5 s or 12.5 s: the game looks the same half a
// second later, and saves the same reward.
TEST_F(KelvorRewards, TheGameStandsStillUnderAVideoAndItsRewardLandsOnce) {
    struct Case {
        const char* video;
        std::function<void()> prepare;
        std::string script;
        double videoAt;
        // From the close until the reward is granted, shown and saved.
        double settle;
        std::function<void(QVGameUser*)> expectRewarded;
    };
    const Case cases[] = {
        {"the game-over dialog's play-on", [] { prepareGame(kOnePairThenLost, 0); },
         std::string(kContinueThenLose) + "16.5 tap 270 557\n", 16.5, 3.0,
         [](QVGameUser* user) {
             QVGameData* game = user->getCurrentGame();
             ASSERT_NE(game, nullptr);
             EXPECT_TRUE(game->getDidUseVideoPlayOn());
             EXPECT_FALSE(game->isGameOver()) << "playing the stage again";
             EXPECT_EQ(game->getScore(), 0);
             EXPECT_EQ(user->getGold(), 0);
         }},
        {"the gift box's double gold",
         [] {
             QVGameData* game = prepareGame(kFullBoard, 0);
             game->nextStage(1);
             game->nextStage(1);
             setBoardPicture(game, kFullBoard);
             player()->setDidGuideGiftBox(false);
         },
         "3.0 tap 270 540\n10.0 tap 50 245\n10.5 tap 398 410\n12.0 tap 390 763\n", 12.0, 4.0,
         [](QVGameUser* user) {
             EXPECT_THAT(user->getGold(), ::testing::AnyOf(4, 6, 8)) << "twice the box's gold";
             EXPECT_EQ(user->getVideoCountOfGiftBox(), 1);
             EXPECT_EQ(user->getOpenGiftBoxCount(), 1);
         }},
        {"the store's free gold", [] { prepareGame(kFullBoard, 0); }, "3.0 tap 148 915\n4.5 tap 403 766\n",
         4.5, 3.0,
         [](QVGameUser* user) {
             EXPECT_EQ(user->getGold(), 3);
             EXPECT_EQ(user->getShopVideoAdsCount(), 1);
         }},
        {"the lucky spin's free turn", [] { prepareGame(kFullBoard, 0); },
         "3.0 tap 246 915\n4.5 tap 270 482\n", 4.5, 10.0,
         [](QVGameUser* user) {
             EXPECT_EQ(user->getRouletteVideoAdsPlayCount(), 1);
             EXPECT_TRUE(user->getGold() > 0 || user->getPropCount(1) > 0) << "the wheel paid";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.video);
        std::vector<std::string> shots;
        std::vector<std::vector<int>> saved;
        for (double watched : {10.5, 12.5}) {
            c.prepare();
            const double closedAt = c.videoAt + watched;
            const std::string shot = path("after-" + std::to_string(shots.size()) + ".png");
            replay(c.script + std::to_string(closedAt) + " key back\n", closedAt + c.settle,
                   "--screenshot " + std::to_string(closedAt + 0.5) + ":" + shot);
            QVGameUser* user = player();
            c.expectRewarded(user);
            shots.push_back(shot);
            saved.push_back({user->getGold(), user->getPropCount(1), user->getShopVideoAdsCount(),
                             user->getRouletteVideoAdsPlayCount(), user->getVideoCountOfGiftBox()});
            DataSource::destroyInstance();
            std::filesystem::remove(path("data/userdata.bin"));
        }
        EXPECT_EQ(saved[0], saved[1]);
        Image first, second;
        ASSERT_TRUE(first.initWithImageFile(shots[0]) && second.initWithImageFile(shots[1]));
        EXPECT_TRUE(std::equal(first.getData(), first.getData() + first.getDataLen(), second.getData()))
            << "the game did not move under the video";
    }
}

TEST_F(KelvorRewards, AGameClosedAtItsGameOverQuestionIsInTheHistoryAfterARestart) {
    prepareGame(kOnePairThenLost, 0);
    replay(kContinueThenLose, 17);
    quoveras::QVCoder* saved = savedPlayer();
    ASSERT_NE(saved, nullptr);
    __Array* history = saved->decodeArrayForKey("HistoryRecordArray");
    EXPECT_TRUE(!history || history->count() == 0) << "the close saved the lost game outside the history";

    replay("", 2);
    saved = savedPlayer();
    ASSERT_NE(saved, nullptr);
    history = saved->decodeArrayForKey("HistoryRecordArray");
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->count(), 1u);
    auto* record = dynamic_cast<quoveras::QVCoder*>(history->getObjectAtIndex(0));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->decodeIntForKey("score", 0), 20);
    EXPECT_TRUE(record->decodeBoolForKey("IsGameOver", false));
}

// The moment a reward is earned it is in the records with its counters, and the screens only show
// it: a run that ends at any moment while it is shown (the video play-on's dialog, the gift box's
// coins, the turning wheel), however the run ends, saves the reward once; the next start neither
// pays it again nor offers it again.
TEST_F(KelvorRewards, ARewardIsSavedOnceHoweverTheRunEndsWhileItIsShown) {
    const std::vector<Flow> flows = rewardFlows();
    // Each flow is left in each of the three ways and at each of three moments: at the close itself,
    // inside the dialogs' steps of 0.3 and 0.5 s, and once they are done while coins still fly and
    // the wheel turns. The ways turn round the moments from flow to flow, so every way meets every
    // moment.
    const Leaving ways[] = {Leaving::kMinimised, Leaving::kClosed, Leaving::kTerminated};
    const char* const wayNames[] = {"minimised", "closed", "sent SIGTERM"};
    const double moments[] = {0.0, 0.25, 1.0};
    for (size_t f = 0; f < flows.size(); ++f) {
        const Flow& flow = flows[f];
        for (size_t m = 0; m < 3; ++m) {
            const size_t w = (f + m) % 3;
            SCOPED_TRACE(std::string(flow.name) + ", " + wayNames[w] + " " + std::to_string(moments[m]) +
                         " s after");
            leaveAndStartAgain(flow, flow.taps.back().at + moments[m], ways[w]);
        }
    }
}

// What is earned, bought, charged or cleared is on disk the moment after, without the game going
// to the background: the program killed then (SIGKILL) keeps it, and the next start neither pays
// it again nor offers it again.
TEST_F(KelvorRewards, WhatIsEarnedBoughtChargedOrClearedIsOnDiskAMomentAfter) {
    std::vector<Flow> flows = rewardFlows();
    flows.push_back({"magic fish bought",
                     [] {
                         QVGameData* game = prepareGame(kFullBoard, 200);
                         game->nextStage(1);
                         game->nextStage(1);
                         setBoardPicture(game, kFullBoard);
                         PropData* fish = player()->getPropData(kPropMagicFish);
                         fish->setPropState(PropData::kUnlocked);
                         fish->setDidShowUnlock(true);
                         fish->setPropCount(0);
                     },
                     // The prop without fish opens the buy dialog; three are bought.
                     {{3.0, 270, 580}, {10.0, 212, 918}, {11.5, 397, 618}},
                     [] {
                         EXPECT_EQ(player()->getGold(), 200 - 48);
                         EXPECT_EQ(player()->getPropCount(kPropMagicFish), 3);
                     }});
    flows.push_back({"a play-on paid with gold",
                     [] {
                         prepareGame(kOnePairThenLost, 100);
                         player()->setDidPlayOnGame(true);
                     },
                     {{3.0, 270, 580}, {10.0, 29, 835}, {10.3, 29, 835}, {16.5, 270, 485}},
                     [] {
                         EXPECT_EQ(player()->getGold(), 80);
                         QVGameData* game = player()->getCurrentGame();
                         ASSERT_NE(game, nullptr);
                         EXPECT_FALSE(game->isGameOver());
                         EXPECT_EQ(game->getPlayOnNum(), 1);
                     }});
    flows.push_back({"a stage cleared",
                     // Ten points short of the target: popping the pair clears the stage.
                     [] { prepareGame(kOnePairThenLost, 0)->setScore(990); },
                     {{3.0, 270, 580}, {10.0, 29, 835}, {10.3, 29, 835}},
                     [] {
                         QVGameData* game = player()->getCurrentGame();
                         ASSERT_NE(game, nullptr);
                         EXPECT_EQ(game->getStage(), 2);
                         EXPECT_EQ(game->getScore(), 1010);
                         EXPECT_FALSE(game->isGameOver());
                         EXPECT_EQ(player()->getHighLevel(), 2);
                         EXPECT_EQ(player()->getHighScore(), 1010);
                     }});
    // Half a second after the last tap: the rewards are earned at the tap, the board ends the stage
    // once the pair has popped and the cats have fallen.
    for (const Flow& flow : flows) {
        SCOPED_TRACE(flow.name);
        leaveAndStartAgain(flow, flow.taps.back().at + 0.5, Leaving::kKilled);
    }
}

} // namespace
