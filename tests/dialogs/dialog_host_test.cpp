/*
 * Tests DialogHost, which opens dialogs on a screen by tag and routes the back key, banner and
 * gold events to them. NoteDialog logs "name event" for each call and answers the back key as it
 * was created to. The back key goes first to the dialogs listed in the host's BackKeyOrder, in the
 * table's order, and then to unlisted open dialogs, topmost first, stopping at the first that
 * keeps or closes. Further checks cover opening a tag only once, removing by class only a node of
 * that class, the compile-time tagsAreDistinct check and banner and gold reaching every open
 * dialog.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "dialogs/base/DialogHost.h"

USING_NS_CC;

namespace {

// A dialog that answers the back key as told and notes what reached it.
class NoteDialog : public Node, public ModalDialog {
public:
    // init comes before autorelease and setUp. Once the dialog is added to a screen, the screen
    // holds it.
    static NoteDialog* create(const std::string& name, BackKeyAnswer answer, std::vector<std::string>* log) {
        auto* dialog = new NoteDialog();
        dialog->init();
        dialog->autorelease();
        dialog->setUp(name, answer, log);
        return dialog;
    }

    void show(Node* parent, int zOrder) { parent->addChild(this, zOrder); }
    BackKeyAnswer answerBackKey() override { return note("back", _answer); }
    void bannerMoved() override { note("banner", _answer); }
    void goldChanged() override { note("gold", _answer); }

protected:
    void setUp(const std::string& name, BackKeyAnswer answer, std::vector<std::string>* log) {
        _name = name;
        _answer = answer;
        _log = log;
    }

private:
    // Returns the answer it was given, so the banner and gold hooks can log through the same path
    // and ignore the result.
    BackKeyAnswer note(const char* what, BackKeyAnswer answer) {
        _log->push_back(_name + " " + what);
        return answer;
    }

    std::string _name;
    BackKeyAnswer _answer = BackKeyAnswer::kKept;
    std::vector<std::string>* _log = nullptr;
};

// A dialog that stands under a tag of its own on every screen.
class OwnTagDialog : public NoteDialog {
public:
    // The tag this dialog always stands under. host.open without a tag places it there.
    static constexpr int kTag = 5;
    static OwnTagDialog* create(std::vector<std::string>* log) {
        auto* dialog = new OwnTagDialog();
        dialog->init();
        dialog->autorelease();
        dialog->setUp("own", BackKeyAnswer::kKept, log);
        return dialog;
    }
};

constexpr int kFirst = 1;
constexpr int kSecond = 2;
constexpr int kThird = 3;

class DialogHostTest : public ::testing::Test {
protected:
    // The screen comes from Node::create, which autoreleases it, so it is retained for the whole
    // test and released at the end.
    void SetUp() override { screen->retain(); }
    void TearDown() override { screen->release(); }

    NoteDialog* open(int tag, const char* name, BackKeyAnswer answer) {
        // The dialog is opened under tag at z tag × 10. The builder captures by reference and is
        // called within open, while name and answer still live.
        return host.open(tag, tag * 10, [&] { return NoteDialog::create(name, answer, &log); });
    }

    Node* screen = Node::create();
    DialogHost host{screen, BackKeyOrder{kFirst, kSecond, kThird}};
    std::vector<std::string> log;
};

TEST_F(DialogHostTest, OpensOnceByTagAtItsZ) {
    NoteDialog* dialog = open(kSecond, "a", BackKeyAnswer::kKept);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), screen);
    EXPECT_EQ(dialog->getTag(), kSecond);
    EXPECT_EQ(dialog->getLocalZOrder(), kSecond * 10);
    // built stays false, which shows the builder is never called when the tag is already open. A
    // builder that returns null makes open return null.
    bool built = false;
    EXPECT_EQ(host.open(kSecond, 0,
                        [&] { return built = true, NoteDialog::create("b", BackKeyAnswer::kKept, &log); }),
              nullptr);
    EXPECT_FALSE(built) << "nothing is built while the tag is open";
    EXPECT_EQ(screen->getChildrenCount(), 1);
    EXPECT_EQ(host.find<NoteDialog>(kSecond), dialog);
    EXPECT_EQ(host.open(kThird, 0, []() -> NoteDialog* { return nullptr; }), nullptr);
}

TEST_F(DialogHostTest, BackKeyAsksInTheTablesOrderUntilOneTakesIt) {
    struct Case {
        BackKeyAnswer first, third;
        bool taken;
        std::vector<std::string> asked;
    };
    // kKept and kClosed both take the key and stop the search. kNotMine passes it on. kSecond is
    // never opened, so it is never asked.
    const Case cases[] = {
        {BackKeyAnswer::kKept, BackKeyAnswer::kClosed, true, {"first back"}},
        {BackKeyAnswer::kClosed, BackKeyAnswer::kKept, true, {"first back"}},
        {BackKeyAnswer::kNotMine, BackKeyAnswer::kClosed, true, {"first back", "third back"}},
        {BackKeyAnswer::kNotMine, BackKeyAnswer::kNotMine, false, {"first back", "third back"}},
    };
    for (const Case& c : cases) {
        screen->removeAllChildren();
        log.clear();
        // Opened in the other order than the table's: the table decides.
        open(kThird, "third", c.third);
        open(kFirst, "first", c.first);
        EXPECT_EQ(host.answerBackKey(), c.taken);
        EXPECT_EQ(log, c.asked);
    }
    screen->removeAllChildren();
    EXPECT_FALSE(host.answerBackKey()) << "no dialog open";
}

TEST_F(DialogHostTest, ADialogTheTableLacksIsStillAskedAfterItsOnesTopmostFirst) {
    constexpr int kForgotten = 7;
    constexpr int kForgottenAbove = 8;
    // Tags 7 and 8 are not in the table. They are asked after kSecond, 8 (z 80) before 7 (z 70).
    open(kForgotten, "forgotten", BackKeyAnswer::kNotMine);
    open(kForgottenAbove, "forgotten above", BackKeyAnswer::kNotMine);
    open(kSecond, "second", BackKeyAnswer::kNotMine);
    EXPECT_FALSE(host.answerBackKey());
    EXPECT_EQ(log, (std::vector<std::string>{"second back", "forgotten above back", "forgotten back"}));

    screen->removeAllChildren();
    log.clear();
    open(kForgotten, "forgotten", BackKeyAnswer::kKept);
    EXPECT_TRUE(host.answerBackKey()) << "the key stops at the open dialog, not at the screen";
    EXPECT_EQ(log, std::vector<std::string>{"forgotten back"});
}

TEST_F(DialogHostTest, TakesTheOpenDialogOfAClassAwayAndNothingElse) {
    // A plain node under tag 6 must survive every remove of OwnTagDialog.
    auto* other = Node::create();
    screen->addChild(other, 0, OwnTagDialog::kTag + 1);
    host.remove<OwnTagDialog>();
    EXPECT_EQ(screen->getChildrenCount(), 1) << "nothing open: nothing taken";

    OwnTagDialog* dialog = host.open(0, [&] { return OwnTagDialog::create(&log); });
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(host.isOpen<OwnTagDialog>());
    host.remove<OwnTagDialog>();
    EXPECT_FALSE(host.isOpen<OwnTagDialog>());
    EXPECT_EQ(other->getParent(), screen);

    // A node of another class under the dialog's tag is not the dialog's to take.
    screen->addChild(Node::create(), 0, OwnTagDialog::kTag);
    host.remove<OwnTagDialog>();
    EXPECT_NE(screen->getChildByTag(OwnTagDialog::kTag), nullptr);
}

// A repeated tag fails the check even when the repeats are apart. An empty table passes.
static_assert(tagsAreDistinct(std::array{kFirst, kSecond, kThird}));
static_assert(!tagsAreDistinct(std::array{kFirst, kSecond, kFirst}), "a tag twice, even apart");
static_assert(tagsAreDistinct(std::array<int, 0>{}));

TEST_F(DialogHostTest, BannerAndGoldReachEveryOpenDialog) {
    open(kFirst, "first", BackKeyAnswer::kKept);
    // A plain node under tag 99 is not a dialog, so it logs nothing. The banner event reaches
    // every open dialog before the gold event does.
    screen->addChild(Node::create(), 0, 99);
    open(kThird, "third", BackKeyAnswer::kKept);
    host.bannerMoved();
    host.goldChanged();
    EXPECT_EQ(log, (std::vector<std::string>{"first banner", "third banner", "first gold", "third gold"}));
}

} // namespace
