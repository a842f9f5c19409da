// The sessions of the matching game: its start and end, the choice of the next deal, the autosave
// and saved games with their checked replay, the end of a deal and its result, the change of
// player.
#include "games/matching/clMatch.h"

#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "framework/clSavedGame.h"
#include "framework/clScopedFlag.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"
#include "games/matching/clDiscard.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutIndex.h"
#include "games/matching/clMatchReplay.h"
#include "library/core/clDataFolder.h"
#include "library/core/clException.h"
#include "library/core/clRandom.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace {


// Titles are compared without regard to case. A null title is in no list and answers false.
bool IsListedLayout(const char* title)
{
    for (u32 row = 0; title && row < GetLayoutCount(); ++row) {
        if (::strcasecmp(GetLayoutTitle(row), title) == 0)
            return true;
    }
    return false;
}

} // namespace

// Builds the parts that can fail first, while the old window is still untouched, then sets up the
// interface and resumes or deals. A false return means no part was kept and no interface was
// changed, apart from a possible message and the settings made at the top.
bool clMatch::Initialize()
{
    gSettings.SetCurrentGame(Name());
    gSettings.abstractTiles = true;
    gSettings.winnable = gSettings.guaranteed;
    try {
        clock = std::make_unique<clTimer>();
        if (!clock->Initialize())
            throw clException("clTimer::Initialize");
        board = std::make_unique<clLayout>();
        if (!board->Initialize())
            throw clException("clLayout::Initialize");
        if (!board->LoadName(Name())) {
            // A listed layout that does not read is refused: dealing another in its place would
            // play and record the wrong game without a word.
            if (IsListedLayout(Name())) {
                const std::string message = std::string("The layout \"") + Name()
                    + "\" cannot be read, so it cannot be played. Its file may be damaged.";
                ShellServices().ShowMessage(message.c_str());
                throw clException("clLayout::LoadName");
            }
            // A name that is not in the list falls back to the first layout instead of refusing to
            // start.
            if (!board->LoadIndex(0))
                throw clException("clLayout::LoadIndex");
        }
        board->setPaneText = [](u32 pane, const char* text) { ShellServices().SetPaneText(pane, text); };
        moves = std::make_unique<clMoveList>();
        statistics = std::make_unique<clStatistics>();
        statistics->Load(Name(), Name(), false);
    } catch (...) {
        // Whichever step threw, the parts made so far are released in reverse order, so no
        // half-built game remains.
        statistics.reset();
        moves.reset();
        board.reset();
        clock.reset();
        return false;
    }
    gMainWindow.Hide();
    SetupInterface();
    gDisplay.PaintBackground();
    // The game is resumed or dealt while the window is hidden. The end checks are held so that a
    // deal already over is reported only once the board can be seen.
    HoldEndChecks();
    ResumeOrDeal();
    gPlayWindow.Show();
    gDisplay.AttachLayers();
    ShowBoardAndCheck();
    return true;
}

void clMatch::StartClimb()
{
    // The reset must come before StartDeal, which in climb mode replaces the number set here with
    // one more than the climb levels played: 7 played gives deal 8.
    statistics->ResetClimb();
    gSettings.gameNumber = 1;
    gSettings.winnable = true;
    StartDeal();
}

void clMatch::SetupInterface()
{
    LoadGameSettings();
    ShellServices().ClearStatusPanes();
    ShellServices().AddStatusPane("Game #0000000000*");
    ShellServices().AddStatusPane(" tiles: 000");
    ShellServices().AddStatusPane(" matches: 00");
    ShellServices().AddClockPane();
    ShellServices().RefreshWindows();
    ShellServices().RefreshWindows();
    if (MatchDialogs().installMenus)
        MatchDialogs().installMenus();
    ShellServices().SetStatusText("");
    UpdateMenus();
}

void clMatch::Terminate()
{
    gSettings.StoreAbstractTileSet();
    // The autosave must be written before the clock goes, because WriteRecord would otherwise
    // store a time of 0.
    if (moves && IsTouched())
        SaveAutosave();
    ShellServices().ClearStatusPanes();
    clock.reset();
}

void clMatch::StartDeal()
{
    // Resets the history, the flags and the counts before the tiles are dealt, then shows and
    // shades the new board. The clock stands paused meanwhile and starts again from zero at the
    // end.
    if (!board)
        return;
    clock->Pause();
    moves->Empty();
    gSettings.finished = false;
    paused = false;
    finished = false;
    gInterface.DealHook();
    for (u32& count : removed)
        count = 0;
    SendCounts();
    // These point at tiles as they stood in the last deal and must not outlive it.
    selected = nullptr;
    hint = nullptr;
    hover = nullptr;
    if (gSettings.climbMode) {
        gSettings.gameNumber = statistics->History(clStatistics::kClimb).played + 1;
        gSettings.winnable = true;
    }
    DealBoard(true);
    snapshot.reset();
    UpdateTitle();
    UpdateMenus();
    board->ShowAll();
    ResetColours();
    ShadeTiles();
    board->UpdateStatus();
    ShellServices().RefreshWindows();
    clock->Reset();
    // A fresh deal is not under way until its history holds a step, so leaving it untouched
    // resigns nothing.
    started = false;
    // A deal that is over at once (a board that cannot offer a pair) ends here, after it is shown.
    CheckFinished();
}

bool clMatch::IsUnderWay() const
{
    // The test uses the length of the history, not its cursor: a pair taken and then undone still
    // leaves the deal under way. A resumed game counts even with an empty history, since
    // ResumeGame sets started.
    return started || (!finished && moves && moves->count > 0);
}

clDealSettings clMatch::DealSettings() const
{
    return gSettings.DealSettings();
}

void clMatch::ForgetDeal()
{
    moves->Empty();
    // Kept positions belong to steps of the history just emptied, so they go with it.
    if (board)
        board->checkpoints.Clear();
    snapshot.reset();
    gSettings.finished = true;
}

u32 clMatch::DrawDeal()
{
    // The generator is seeded anew before the draw, so the number does not depend on the state the
    // last deal left it in.
    gRandom.Seed(u32(std::rand()));
    return u32(gRandom.Next(0, 0));
}

void clMatch::DealChosen(u32 number)
{
    gSettings.SetGameNumber(number);
    // A climb or a loaded game may have changed winnable, so a newly chosen deal takes the
    // player's own preference again. DealAgain goes straight to StartDeal and keeps the current
    // value.
    gSettings.winnable = gSettings.guaranteed;
    StartDeal();
}

void clMatch::StoreDealNumber(u32 number)
{
    gSettings.SetGameNumber(number);
}

bool clMatch::WriteGame(const char* path) const
{
    return WriteRecord(path);
}

bool clMatch::WriteRecord(const char* path) const
{
    // Without a history nothing is written and the answer is false. A missing clock gives a time
    // of 0, and the snapshot may be null.
    return moves
        && WriteSavedGame(path, gSettings.SavedGameHeader(Name(), clock ? clock->tenths : 0), *moves, snapshot.get());
}

clGameSizes clMatch::SavedGameSizes() const
{
    return MatchSizes();
}

// The check plays the file's steps on the board itself: a file taken in needs no second replay.
bool clMatch::ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>&)
{
    if (!board)
        return false;
    // Set before the replay, because even a refused file leaves the board at its first failing
    // step. RestorePosition relies on this to know that the board must be put back.
    fBoardReplayed = true;
    const bool replayed = ReplayMatchSteps(*board, record.number, record.winnable, steps, true, &refusal);
    // At a start only the automatic save is read; a layout edited since no longer takes its pairs.
    if (!replayed && atStart)
        refusal = kAutosaveMisfitText;
    return replayed;
}

// The check's board played the file already: its position is taken, not replayed again.
bool clMatch::AdoptChecked(const clSavedGame& record, clCheckedFile& checked)
{
    const clLayout* played = checked.BoardAs<clLayout>();
    // Here the flag is set only after success, unlike in ReplaySaved: a refused board has not been
    // changed, so there is nothing to restore.
    if (!board || !played || !TakeReplayedBoard(*board, *played, record.number, record.winnable))
        return false;
    fBoardReplayed = true;
    return true;
}

void clMatch::RestorePosition()
{
    // Until TakeSaved runs, the settings and the history still describe the player's own game, so
    // replaying them unchecked undoes what the file's check did to the board.
    if (board && fBoardReplayed)
        ReplayMatchSteps(*board, gSettings.gameNumber, gSettings.winnable, *moves, false);
    fBoardReplayed = false;
}

// After this the number, the winnable setting, the history and the snapshot all describe the
// file's game, the one the board was already played to by ReplaySaved or AdoptChecked.
void clMatch::TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot)
{
    gSettings.SetGameNumber(record.number);
    gSettings.winnable = record.winnable;
    *moves = std::move(steps);
    snapshot = std::move(fileSnapshot);
}

void clMatch::ResumeGame()
{
    if (!board)
        return;
    gSettings.finished = false;
    paused = false;
    // Selected tiles are let go before the rebuild, without a redraw, since the whole board is
    // shaded again below.
    ClearSelection(false);
    RebuildBoard();
    UpdateTitle();
    UpdateMenus();
    ResetColours();
    ShadeTiles();
    board->UpdateStatus();
    ShellServices().RefreshWindows();
    clock->Show();
    // The clock resumes instead of being reset as in StartDeal, so the time already played is
    // kept.
    clock->Resume();
    started = true;
    // The flag holds for this one check only and tells it that the position comes from a saved
    // game.
    const clScopedFlag resuming(resumingSaved, true);
    CheckFinished();
}

void clMatch::SaveGameAs()
{
    char proposed[160];
    // The deal number is written as a signed number, so deal 4294967294 is proposed as -2.
    std::snprintf(proposed, sizeof proposed, "%s_%d.vozk", Name(), i32(gSettings.gameNumber));
    const std::string safe = SafeFileName(proposed);
    char path[1024] = "";
    // The panel asks before an existing file is replaced.
    if (!ShellServices().ChooseSaveFile(safe.c_str(), path, sizeof path))
        return;
    if (!WriteRecord(path)) {
        // errno is copied at once, before building the message can change it.
        const int error = errno;
        ShellServices().ShowMessage(SaveFailedText(kSaveFailedText, path, error).c_str());
    }
}

void clMatch::Save()
{
    SaveGameAs();
}

void clMatch::CountSteps(u32* pairs, u32* shuffles) const
{
    u32 p = 0, s = 0;
    // Counting stops at the cursor, so undone steps that could still be redone are left out.
    // Either pointer may be null, and without a history both counts are 0.
    for (u32 n = 0; moves && n < moves->cursor; ++n) {
        const clMoveStep* step = moves->StepAt(n);
        if (step && step->IsPair())
            ++p;
        else if (step && step->IsMarker())
            ++s;
    }
    if (pairs)
        *pairs = p;
    if (shuffles)
        *shuffles = s;
}

const char* clMatch::WonResult(clResult* result)
{
    u32 pairs = 0, shuffles = 0;
    CountSteps(&pairs, &shuffles);
    // One shuffle is enough to turn a victory into a completed deal. With 72 pairs taken the
    // result holds 144 tiles either way, but only the completed one records the shuffles.
    if (shuffles > 0) {
        result->SetComplete(
            gSettings.gameNumber, i32(2 * pairs), clock->tenths, i32(shuffles), gSettings.winnable);
        return "Complete";
    }
    result->SetVictory(gSettings.gameNumber, i32(2 * pairs), clock->tenths, gSettings.winnable);
    return "Victory";
}

void clMatch::LostResult(clResult* result, bool resigned)
{
    u32 pairs = 0, shuffles = 0;
    CountSteps(&pairs, &shuffles);
    // Resigning gives an incomplete result with its shuffle count; a deal lost at a dead end is a
    // loss, which takes no shuffle count.
    if (resigned)
        result->SetIncomplete(gSettings.gameNumber, i32(2 * pairs), clock->tenths, i32(shuffles), gSettings.winnable);
    else
        result->SetLoss(gSettings.gameNumber, i32(2 * pairs), clock->tenths, gSettings.winnable);
}

void clMatch::RecordResult(clResult& result)
{
    statistics->AddResult(Name(), &result);
}

u32 clMatch::ClimbLevelsPlayed() const
{
    return statistics->History(clStatistics::kClimb).played;
}

void clMatch::BeforeDealEnd()
{
    gInterface.DealHook();
}

void clMatch::ShowDealEnd()
{
    gInterface.WindowDidUpdate();
}

void clMatch::AfterDealEnd()
{
    finished = true;
    UpdateMenus();
}

void clMatch::SetStuck(bool stuck)
{
    // Passing false reopens the deal, so the flag follows the board both ways.
    finished = stuck;
    if (stuck)
        gInterface.DealHook();
}

void clMatch::DrawBoard()
{
    board->RefreshAll();
    gInterface.RefreshWindows();
}

clGameChoices::Choice clMatch::ShowStuckSheet(bool shuffle, bool)
{
    return ShellServices().StuckSheet(shuffle, nullptr);
}

void clMatch::Statistics()
{
    if (statistics)
        ShellServices().Statistics(*this);
}

// The report windows name the game by its layout: its file's id and whether the player may
// change the file; the tiles fall over a victory only.
clReportSubject clMatch::ReportSubject()
{
    // The path is null when the layout is not found; the report then gets an id of 0 and counts as
    // not custom.
    const char* path = GetLayoutPath(FindLayout(gSettings.layoutName));
    return { .name = gSettings.layoutName,
        .key = gSettings.layoutName,
        .title = gSettings.layoutName,
        .kind = 2,
        .id = path ? HashFile(path) : 0,
        .custom = path && IsLayoutWritable(path),
        .statistics = statistics.get(),
        .fallingTiles = board ? board->TileView() : nullptr,
        .fallOnComplete = false };
}

void clMatch::Favorites()
{
    gSettings.favourite = !gSettings.favourite;
    SaveGameSettings();
    UpdateMenus();
}

void clMatch::LoadGameSettings()
{
    gSettings.LoadGameGroup(Name(), "Game");
}

void clMatch::SaveGameSettings()
{
    // Without a board nothing is saved, so a game that failed to start cannot overwrite the stored
    // settings.
    if (board)
        gSettings.SaveGameGroup(Name(), "Game", gSettings.gameNumber);
}

void clMatch::SwitchPlayerSettings(const char* player)
{
    // The settings are saved before the switch so that they go to the player who leaves, then read
    // again for the one who arrives. The layout, the tile set and the statistics are reloaded
    // after that, since they depend on the new player, and the sprites are added once the board
    // has its tiles.
    SaveGameSettings();
    gSettings.SwitchPlayer(player);
    LoadGameSettings();
    if (!board->LoadName(Name()))
        board->LoadIndex(0);
    gSettings.UseAbstractTileSet();
    gSettings.FindTileSetIndices();
    gDisplay.PaintBackground();
    board->AddAllSprites();
    gPlayWindow.Update();
    statistics->Load(Name(), Name(), false);
}

std::unique_ptr<clMatch> CreateMatchGame(u32 kind, u32 variant)
{
    static_cast<void>(variant);
    if (kind != 0 && kind != 8 && kind != 9)
        return nullptr;
    auto game = std::make_unique<clMatch>();
    // On failure the pointer destroys the game on return, so the caller gets either a running game
    // or null.
    if (!game->Initialize())
        return nullptr;
    return game;
}
