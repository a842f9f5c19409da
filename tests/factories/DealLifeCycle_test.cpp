// One game of every family started from the game list of the started shell, held to one
// behaviour by the same table of cases: saved games with edge headers (a clock of 2^31, deal 0,
// deal 2147483647), a change of player with and without a touched deal, the last deal number, and
// the end of a deal (a win, a loss, a resignation, the stuck sheet, each button of the end dialog,
// the climb levels) answered on the real dialogs. Each row checks what is recorded: the deal on
// screen, the clock, the message, the autosave, the result line and the sound.
#include "shell/ShellFixture.h"

#include "dialogs/clPromptDialog.h"
#include "framework/clAudio.h"
#include "framework/clDealGame.h"
#include "framework/clDealNumber.h"
#include "framework/clDisplay.h"
#include "framework/clStatistics.h"
#include "framework/clSavedGame.h"
#include "framework/clTimer.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutDump.h"
#include "games/matching/clMatch.h"
#include "games/puzzle/clPuzzle.h"
#include "games/solitaire/clSolitaire.h"
#include "library/core/clDataFile.h"
#include "platform/ModalSession.h"
#include "platform/SoundEffect.h"

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A game of each family and each puzzle kind.
const char* const kFamilies[] = { "Standard", "Four Rivers", "Pelmanism", "Great Wall", "Waterfall",
    "Wall Pairs", "RudUdize Stones", "Crazy Quilt", "Sea Towers", "Slide Gaps", "RudUdize Klondike", "Short Spider",
    "Easy Pyramid" };

// Every sound played, by file, for the whole run: the sounds load once.
std::vector<std::string>& Sounds()
{
    // A function-local static is built on first use, so a voice can record whatever the order of
    // initialisation. The list is shared by every voice and is emptied only where a test clears
    // it.
    static std::vector<std::string> played;
    return played;
}

// Makes no noise: Play appends the file name to the shared list, and the other calls do nothing.
// IsPlaying answers false even just after Play, so the code under test sees each sound as already
// over.
class RecordingVoice : public platform::SoundVoice {
public:
    explicit RecordingVoice(std::string path)
        : fPath(std::move(path))
    {
    }
    void Play() override { Sounds().push_back(fPath); }
    void Stop() override { }
    bool IsPlaying() const override { return false; }
    void SetVolume(float) override { }
    void SetLoops(bool) override { }

private:
    std::string fPath;
};

class RecordingBackEnd : public platform::SoundBackEnd {
public:
    std::unique_ptr<platform::SoundVoice> Load(const QString& path) override
    {
        // Only the last part of the path is kept, so a path ending in "/victory.wav" is recorded
        // as "victory.wav", the form the case table uses. No file is opened, so a missing sound
        // file does not fail the load.
        return std::make_unique<RecordingVoice>(QFileInfo(path).fileName().toStdString());
    }
};

// Gives each test a new player, fixed settings and the game list on screen. The helpers find the
// game through gCurrentGame on every call, because starting or leaving a game changes what it
// points to. The tests go in pairs of Start and Leave, since Start works only from the list.
class DealLifeCycleTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        // The initialiser of the static runs once per process, before the first ShellTest::SetUp,
        // so the recording back end is in place by the time the shell can load a sound. Later
        // tests pass over it and share the same voices.
        static const bool recording = [] {
            platform::SetSoundBackEnd(std::make_unique<RecordingBackEnd>());
            return true;
        }();
        static_cast<void>(recording);
        ShellTest::SetUp();
        SetLayoutCatalogue(LayoutIndexCatalogue());
        // The counter outlives the fixture, which is built anew for each test: the names run
        // Cycle1, Cycle2 and so on, and the saved games and results of one test stay out of the
        // next one's folder.
        static int players = 0;
        std::snprintf(fPlayer, sizeof fPlayer, "Cycle%d", ++players);
        gSettings.CreatePlayer(fPlayer);
        gSettings.SetPlayer(fPlayer);
        gSettings.LoadPlayer();
        // These come after LoadPlayer, which would overwrite them with the player's stored values.
        // With prompt off, giving up a deal asks nothing, and without animation a deal is complete
        // when the call returns.
        gSettings.autoSave = true;
        gSettings.prompt = false;
        gSettings.climbMode = false;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        InstallGameFactories();
        // The hooks are copied, changed in one place and set again, so those installed by the
        // shell stay as they were.
        clInterfaceHooks hooks = gInterface.Hooks();
        hooks.ask = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
        gInterface.SetHooks(hooks);
        Launch();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        SetLayoutCatalogue(nullptr);
    }

    static bool Start(const char* name)
    {
        // The order of the tests matters. LaunchGame replaces gCurrentGame, so the pointer is read
        // again after it, and a launch that leaves the list on screen counts as a failure. Called
        // while a game is still open, this returns false without launching anything.
        return gCurrentGame && gCurrentGame->IsGameList() && gCurrentGame->LaunchGame(name) && gCurrentGame
            && !gCurrentGame->IsGameList();
    }
    static void Leave() { gInterface.CloseGame(false); }

    // The game in play, whichever family it is of.
    struct InPlay {
        // The pointers are borrowed from the game on screen and die with it, so they must not be
        // used after Leave. All stay null when no known family is in play.
        clMoveList* moves = nullptr;
        clStatistics* statistics = nullptr;
        const char* autosaveKey = nullptr;
        bool stuckSheet = false;
    };
    static InPlay Current()
    {
        // The families share no accessor for these members, so the type of the game decides. The
        // autosave key differs too: a matching game is kept under its layout name, the others
        // under a key of their own. Only matching games and puzzles have the stuck sheet.
        if (auto* match = dynamic_cast<clMatch*>(gCurrentGame))
            return { match->moves.get(), match->statistics.get(), gSettings.layoutName, true };
        if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
            return { puzzle->moves.get(), puzzle->statistics.get(), puzzle->key, true };
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
            return { &solitaire->Moves(), solitaire->statistics.get(), solitaire->info.key, false };
        return {};
    }
    // The name depends on the climb setting as well as on the game, so climbMode must have its
    // final value before this is called, and a game must be in play to supply the key.
    static std::string AutosaveFile() { return AutosaveFileName(Current().autosaveKey, gSettings.climbMode); }

    static clTimer* Clock()
    {
        // Null at the game list. The tests use the result unchecked, so they call this only after
        // a successful Start.
        if (auto* match = dynamic_cast<clMatch*>(gCurrentGame))
            return match->clock.get();
        if (auto* puzzle = dynamic_cast<clPuzzle*>(gCurrentGame))
            return puzzle->timer.get();
        if (auto* solitaire = dynamic_cast<clSolitaire*>(gCurrentGame))
            return solitaire->timer.get();
        return nullptr;
    }
    // The saved games of the player's folder.
    static QStringList SavedGames(const char* player)
    {
        char path[1024];
        // Only the folder is wanted: "x" gives ResolvePath a file name to work with and is dropped
        // again by dir() below. A player whose path can't be resolved yields an empty list, the
        // same as one with no saved games.
        if (!clDataFile::ResolvePath(path, sizeof path, "x", player))
            return {};
        return QFileInfo(QString::fromUtf8(path)).dir().entryList({ "*.vozk", "*.vozkc" }, QDir::Files);
    }
    char fPlayer[64] = {};
};

TEST_F(DealLifeCycleTest, EveryFamilyReadsEdgeHeadersAlike)
{
    struct Case {
        const char* what;
        u32 number, time;
        bool read;
        i32 clock; // the clock after a file read
    };
    // The times are values that don't fit a signed 32-bit clock: 2^31 is one more than its
    // maximum, and 4000000000 would turn into -294967296. Both must stop at kClockLimit. The deals
    // refused lie on either side of the valid range, which runs from 1 to 2147483646. The rows
    // that are read come first, so the refused files are opened over deal 7.
    const Case cases[] = {
        { "a clock of 2^31", 7, 1u << 31, true, kClockLimit },
        { "a clock past the pane", 7, 4000000000u, true, kClockLimit },
        { "deal 0", 0, 10, false, 0 },
        { "deal 2147483647", 2147483647, 10, false, 0 },
        { "a number past the deals", 3000000000u, 10, false, 0 },
    };
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string file = std::string(fPlayer) + "-edge.vozk";
            ASSERT_TRUE(WriteSavedGame(file.c_str(), { .name = name, .number = c.number, .time = c.time }, clMoveList()));
            const u32 before = gSettings.gameNumber;
            // A clock of 5 matches neither the time in a file (10) nor the limit, so finding 5
            // afterwards shows that a refused file left the clock alone.
            Clock()->tenths = 5;
            gCurrentGame->OpenFile(file.c_str());
            // Looked up after the file is opened, so the checks apply to the game on screen at
            // that moment.
            auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
            ASSERT_NE(deal, nullptr);
            if (c.read) {
                EXPECT_EQ(deal->refusal, nullptr);
                EXPECT_EQ(gSettings.gameNumber, c.number);
                EXPECT_EQ(Clock()->tenths, c.clock);
            } else {
                EXPECT_STREQ(deal->refusal, kSavedGameNoDealText);
                EXPECT_EQ(gSettings.gameNumber, before) << "the game in play stays";
                EXPECT_EQ(Clock()->tenths, 5);
            }
        }
        Leave();
    }
}

TEST_F(DealLifeCycleTest, APlayerSwitchKeepsTheOldDealOnlyWhenItWasTouched)
{
    // Makes the new names differ between families, since all of them start from the same first
    // player: for Cycle2 the first family adds Cycle2u1 and Cycle2t1, the second Cycle2u2 and
    // Cycle2t2.
    u32 row = 0;
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
        ASSERT_NE(deal, nullptr);
        const std::string first = fPlayer;
        ++row;
        // The two passes form a chain: the untouched one goes from the first player to the "u"
        // player, the touched one from there to the "t" player. That is why the player left is
        // read from gSettings on each pass.
        for (const bool touched : { false, true }) {
            SCOPED_TRACE(touched ? "touched" : "untouched");
            const std::string next = first + (touched ? "t" : "u") + std::to_string(row);
            const std::string left = gSettings.player;
            // Clears what earlier families may have left in the folder, so the count below shows
            // this switch alone.
            for (const QString& saved : SavedGames(left.c_str()))
                clDataFile::Delete(saved.toUtf8().constData(), left.c_str());
            // The flag is set directly instead of playing a move, which would need a different
            // legal move in each family.
            deal->started = touched;
            gSettings.CreatePlayer(next.c_str());
            gCurrentGame->SelectPlayer(next.c_str());
            EXPECT_STREQ(gSettings.player, next.c_str());
            EXPECT_EQ(SavedGames(left.c_str()).size(), touched ? 1 : 0) << "the autosave of the player left";
            EXPECT_FALSE(deal->started) << "the new player's deal is fresh";
        }
        // The next family takes its first switch from this player, so the chain has to end where
        // it began.
        gCurrentGame->SelectPlayer(first.c_str());
        Leave();
    }
}

TEST_F(DealLifeCycleTest, NextFromTheLastDealGoesToTheFirst)
{
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Start(name));
        // 2147483646 is the last deal, one below the largest signed 32-bit value. Next wraps to 1,
        // not to 0, which is no deal, and Previous from 1 must come back to the same end.
        gSettings.gameNumber = 2147483646;
        gCurrentGame->Next();
        EXPECT_EQ(gSettings.gameNumber, 1u);
        gCurrentGame->Previous();
        EXPECT_EQ(gSettings.gameNumber, 2147483646u);
        Leave();
    }
}

void Click(QWidget* window, const char* name)
{
    // Searches all the descendants by object name. A failed ASSERT returns from this function
    // only, so the test that called it goes on with the failure recorded.
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// What ends the deal, and how its window is answered.
enum class End { kWin, kLoss, kResign, kStuck, kSecondClimbWin };
// The deal on screen afterwards.
enum class Deal { kSame, kFollowing, kPreceding, kTyped, kAny, kList };

// Each row starts a game, notes the deal number and the count of results, plants an autosave, ends
// the deal and answers the windows, then compares what was recorded with what is on screen. The
// rows share one player, so results are checked as a difference from the count noted, not as a
// total.
TEST_F(DealLifeCycleTest, TheEndOfADealIsAnsweredOnTheRealDialogsInEveryFamily)
{
    struct Case {
        const char* what;
        bool climb;
        End end;
        // Null in the rows where no window is to be answered.
        const char* button; // on the end dialog, or on the stuck sheet
        u32 result; // the result recorded (kNone: none)
        // Null means that no sound at all may be played.
        const char* sound; // the end sound asked for
        Deal deal;
        bool clockKept = false; // else it starts at 0
        bool autosaveKept = false;
    };
    const Case cases[] = {
        { "a win, then Next", false, End::kWin, "next", clResult::kWin, "victory.wav", Deal::kFollowing },
        { "a win, then Previous", false, End::kWin, "previous", clResult::kWin, "victory.wav", Deal::kPreceding },
        { "a win, then New", false, End::kWin, "newgame", clResult::kWin, "victory.wav", Deal::kAny },
        { "a win, then Restart", false, End::kWin, "restart", clResult::kWin, "victory.wav", Deal::kSame },
        { "a win, then Play #77", false, End::kWin, "play", clResult::kWin, "victory.wav", Deal::kTyped },
        { "a win, then OK", false, End::kWin, "exit", clResult::kWin, "victory.wav", Deal::kList },
        { "a loss, then Next", false, End::kLoss, "next", clResult::kLoss, "loss.wav", Deal::kFollowing },
        { "a loss, then Restart", false, End::kLoss, "restart", clResult::kLoss, "loss.wav", Deal::kSame },
        { "a resignation by New", false, End::kResign, nullptr, clResult::kLoss, "loss.wav", Deal::kAny },
        { "stuck, then Undo", false, End::kStuck, "undo", clResult::kNone, "stuck.wav", Deal::kSame, true, true },
        { "stuck, then Shuffle", false, End::kStuck, "shuffle", clResult::kNone, "stuck.wav", Deal::kSame, true,
            true },
        { "stuck, then Restart", false, End::kStuck, "restart", clResult::kNone, "stuck.wav", Deal::kSame },
        { "stuck, then Resign and Next", false, End::kStuck, "resign", clResult::kLoss, "loss.wav",
            Deal::kFollowing },
        { "a climb win, then Next", true, End::kWin, "next", clResult::kWin, "victory.wav", Deal::kFollowing },
        // The level won has its result: Restart deals the next one, from 0.
        { "a climb win, then Restart", true, End::kWin, "restart", clResult::kWin, "victory.wav",
            Deal::kFollowing },
        { "a climb loss, then Restart", true, End::kLoss, "restart", clResult::kLoss, "loss.wav", Deal::kFollowing },
        { "a climb level won again", true, End::kSecondClimbWin, nullptr, clResult::kNone, nullptr, Deal::kSame,
            true },
    };
    gSettings.sounds = true;
    // Restart asks only over a game in progress: never after an end.
    gSettings.confirm = true;
    std::vector<std::string> questions;
    clInterfaceHooks hooks = gInterface.Hooks();
    // Replaces the real prompt of SetUp. A question that should not be asked gets a Yes, so the
    // row runs to its end, and the text is kept for the failure message.
    hooks.ask = [&questions](const char* question, QWidget*) {
        questions.push_back(question);
        return true;
    };
    gInterface.SetHooks(hooks);
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        // Each deal ends at a time of its own: a result the same as one before counts once.
        i32 tenths = 300;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The first row ends at 301 tenths and the second at 302. The step comes before any
            // row can be skipped, so the time of a row is the same in every family.
            ++tenths;
            gSettings.climbMode = c.climb;
            ASSERT_TRUE(Start(name));
            auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
            ASSERT_NE(deal, nullptr);
            InPlay game = Current();
            ASSERT_NE(game.statistics, nullptr);
            // Solitaire games have no such sheet. The game already started must still be left, or
            // the next Start would not find the list.
            if (c.end == End::kStuck && !game.stuckSheet) {
                Leave();
                continue;
            }
            // Suppose the level is 5: the victory is recorded at this row's time, Next moves to 6,
            // and the number is set back to 5. The victory in the switch below then repeats level
            // 5 at the same time and must add nothing. The number and the count are noted after
            // this, so the first win isn't charged to the row.
            if (c.end == End::kSecondClimbWin) {
                // A level played to its end, then the same level's end once more.
                Clock()->tenths = tenths;
                platform::PushModalResponder([](QWidget* w) { Click(w, "next"); });
                deal->FinishVictory();
                gSettings.SetGameNumber(gSettings.gameNumber - 1);
            }
            const u32 number = gSettings.gameNumber;
            const u32 played = game.statistics->History(clStatistics::kAll).played;
            // A move (the loss is recorded only then) and a clock that ran.
            const bool resigns = c.end == End::kStuck && std::string(c.button) == "resign";
            if (c.end == End::kLoss || c.end == End::kResign || resigns)
                game.moves->PushMarker();
            // Written by hand so that its presence at the end of the row tells whether the ending
            // removed it. It bears the name the game itself would use.
            ASSERT_TRUE(WriteSavedGame(AutosaveFile().c_str(), { .name = name, .number = number }, clMoveList()));
            Clock()->tenths = tenths;
            Clock()->Resume();
            // Drops the sounds of the start and, for a level won twice, the victory sound of the
            // first win, which would otherwise break the check for silence.
            Sounds().clear();
            const u32 fieldW = gDisplay.ViewWidth(), fieldH = gDisplay.ViewHeight();
            u32 sheetW = 0, sheetH = 0;
            // Runs inside the modal window, before the call that ended the deal returns, so the
            // references it holds are still valid.
            const auto press = [&c](QWidget* w) {
                if (std::string(c.button) == "play") {
                    auto* field = w->findChild<QLineEdit*>(QStringLiteral("deal"));
                    ASSERT_NE(field, nullptr);
                    field->setText(QStringLiteral("77"));
                    // QLineEdit sends textEdited only for typing, not for setText, so the signal
                    // is sent by hand to make the dialog see an edit.
                    emit field->textEdited(field->text());
                }
                Click(w, c.button);
            };
            // The responders are pushed before the call that opens the window, because that call
            // does not return until the window is answered.
            switch (c.end) {
            case End::kWin:
            case End::kSecondClimbWin:
                if (c.button)
                    platform::PushModalResponder(press);
                deal->FinishVictory();
                break;
            case End::kLoss:
                platform::PushModalResponder(press);
                deal->FinishLoss(false, true);
                break;
            case End::kResign:
                gSettings.prompt = false;
                gCurrentGame->New();
                break;
            case End::kStuck:
                // A window only just shown: the field has not taken its size yet.
                ASSERT_TRUE(gDisplay.Resize(fieldW / 2, fieldH / 2));
                // The size is read while the sheet is up, since only then does it show whether the
                // halved field was restored before the sheet appeared.
                platform::PushModalResponder([&](QWidget* w) {
                    sheetW = gDisplay.ViewWidth();
                    sheetH = gDisplay.ViewHeight();
                    press(w);
                });
                // Queued second because the windows appear in this order: the sheet takes the
                // first responder, the loss dialog the second.
                if (resigns) // the loss dialog follows
                    platform::PushModalResponder([](QWidget* w) { Click(w, "next"); });
                deal->ShowStuck(true, true);
                EXPECT_EQ(sheetW, fieldW) << "the field has its size under the sheet";
                EXPECT_EQ(sheetH, fieldH);
                break;
            }
            // A responder still waiting means that its window did not open. It is removed below so
            // that it can't answer a window of the next row.
            EXPECT_EQ(platform::ModalResponderCount(), 0) << "every window expected was shown";
            platform::ClearModalResponders();
            // front() is evaluated only when the check fails, and then the list has at least one
            // entry.
            EXPECT_TRUE(questions.empty()) << questions.front();
            questions.clear();

            const clResultHistory& all = game.statistics->History(clStatistics::kAll);
            EXPECT_EQ(all.played, played + (c.result != clResult::kNone ? 1 : 0)) << "one result, or none";
            // Without a new result, last would still describe an earlier row, and the four checks
            // below would only repeat the failure above with misleading values.
            if (c.result != clResult::kNone && all.played > played) {
                const bool resigned = c.end == End::kResign || c.end == End::kStuck;
                // Giving up a matching game, by New or from the stuck sheet, is stored as
                // incomplete, while a loss through FinishLoss stays a loss. The other families
                // store a loss in both cases.
                const u32 kind = c.result == clResult::kLoss && resigned && dynamic_cast<clMatch*>(gCurrentGame)
                    ? clResult::kIncomplete // a matching game counts its pairs
                    : c.result;
                EXPECT_EQ(all.last.result, kind);
                EXPECT_EQ(all.last.number, number);
                EXPECT_EQ(all.last.time, tenths);
                EXPECT_EQ(all.last.climb, c.climb);
            }
            if (c.sound) {
                // The sound may be one of several, so it is searched for instead of compared with
                // the whole list.
                EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), c.sound), Sounds().end()) << c.sound;
            } else {
                EXPECT_TRUE(Sounds().empty());
            }
            if (c.deal == Deal::kList) {
                // The return to the list needs turns of the event loop. The results were read
                // before this, because the statistics belong to the game about to be closed. The
                // row then skips Leave, as no game is open.
                Settle();
                EXPECT_TRUE(gCurrentGame && gCurrentGame->IsGameList()) << "back at the list";
                EXPECT_EQ(gSettings.gameNumber, NextDealNumber(number)) << "the deal stored for next time";
                continue;
            }
            // The same object carries the next deal, so deal and the clock can still be used
            // below.
            ASSERT_EQ(gCurrentGame, deal) << "the game stays on screen";
            // kAny compares the number with itself, so New may deal any number.
            const u32 expected = c.deal == Deal::kSame ? number
                : c.deal == Deal::kFollowing           ? NextDealNumber(number)
                : c.deal == Deal::kPreceding           ? PreviousDealNumber(number)
                : c.deal == Deal::kTyped               ? 77u
                                                       : gSettings.gameNumber;
            EXPECT_EQ(gSettings.gameNumber, expected) << "the deal on screen";
            EXPECT_EQ(Clock()->tenths, c.clockKept ? tenths : 0) << "the clock of the deal on screen";
            // The name does not contain the deal number, so the planted file is found here even
            // when another deal is on screen.
            EXPECT_EQ(clDataFile::Exists(AutosaveFile().c_str(), gSettings.player), c.autosaveKept)
                << "the autosave";
            Leave();
        }
    }
    gSettings.climbMode = false;
}

// The autosave a game resumed is written again at its close only when the game changed since:
// a step, a snapshot, another deal. The clock alone is no change (a game looked at and closed
// keeps the file it had). Each write replaces the file by a new one, which the inode shows.
TEST_F(DealLifeCycleTest, AnAutosaveIsWrittenAgainOnlyWhenTheGameChangedSinceItWasRead)
{
    const std::string file = std::string(fPlayer) + "-kept.vozk";
    const auto inode = [&]() -> ino_t {
        QStringList saved = SavedGames(fPlayer);
        // The file opened by hand lies in the same folder and must not be taken for the autosave.
        // With it set aside exactly one file may remain; 0 stands for none, several or an
        // unreadable one.
        saved.removeAll(QString::fromStdString(file));
        if (saved.size() != 1)
            return 0;
        char path[1024];
        struct stat info {};
        if (!clDataFile::ResolvePath(path, sizeof path, saved[0].toUtf8().constData(), fPlayer)
            || ::stat(path, &info) != 0)
            return 0;
        return info.st_ino;
    };
    for (const char* name : kFamilies) {
        SCOPED_TRACE(name);
        // Removes the autosave of the previous family, which would make two files and turn every
        // inode into 0.
        for (const QString& saved : SavedGames(fPlayer))
            clDataFile::Delete(saved.toUtf8().constData(), fPlayer);
        ASSERT_TRUE(WriteSavedGame(file.c_str(), { .name = name, .number = 7, .time = 10 }, clMoveList()));
        ASSERT_TRUE(Start(name));
        gCurrentGame->OpenFile(file.c_str());
        auto* deal = dynamic_cast<clDealGame*>(gCurrentGame);
        ASSERT_EQ(deal->refusal, nullptr);
        // A file of no step is kept once the game is under way.
        deal->started = true;
        // This close writes the first autosave, whose inode is the starting point for the visits.
        Leave();
        const ino_t written = inode();
        ASSERT_NE(written, ino_t(0)) << "a game taken from a file is kept";

        struct Visit {
            const char* what;
            std::function<void()> play;
            bool rewritten;
        };
        // The order matters, as each visit resumes the file the one before it left. The last row
        // shows that a file rewritten after a snapshot is again left alone when nothing more
        // happens.
        const Visit visits[] = {
            { "looked at", [] { }, false },
            { "left open", [] { Clock()->tenths += 600; }, false },
            { "a snapshot taken", [] { gCurrentGame->Snapshot(); }, true },
            { "looked at again", [] { }, false },
        };
        ino_t last = written;
        for (const Visit& visit : visits) {
            SCOPED_TRACE(visit.what);
            ASSERT_TRUE(Start(name));
            // Deal 7 came from the file, so finding it here shows that the game was resumed and
            // not dealt afresh.
            EXPECT_EQ(gSettings.gameNumber, 7u) << "the autosave resumed";
            visit.play();
            Leave();
            const ino_t now = inode();
            ASSERT_NE(now, ino_t(0));
            EXPECT_EQ(now != last, visit.rewritten);
            // Each visit is compared with the one before: after the snapshot the new inode is the
            // one that must stay.
            last = now;
        }
    }
}

} // namespace
