// The puzzle base: deals, history, pause, saved games and the end of a game, common to every grid
// puzzle family.
#include "games/puzzle/clPuzzle.h"

#include "framework/clAnimationsOff.h"
#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "framework/clSavedGame.h"
#include "framework/clScopedFlag.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTilePiece.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"
#include "games/puzzle/clPuzzleRules.h"
#include "games/puzzle/clTilePictures.h"
#include "library/core/clException.h"
#include "library/core/clFormat.h"
#include "library/core/clPrefKey.h"
#include "library/core/clRandom.h"
#include "shell/clGameMenus.h"
#include "shell/clSettings.h"

#include <cerrno>
#include <new>
#include <utility>

namespace {

// Holds empty calls until SetPuzzleHub replaces it. Callers in the puzzle base test a call before
// using it, so a game runs without menus or display when no hub was set, as a test may want.
clPuzzleHub gPuzzleHub;

} // namespace

void SetPuzzleHub(clPuzzleHub hub)
{
    gPuzzleHub = std::move(hub);
}

const clPuzzleHub& PuzzleHub()
{
    return gPuzzleHub;
}

clPuzzle::clPuzzle() = default;

// The body runs before the members are destroyed, so tileView still exists while the sprites are
// removed.
clPuzzle::~clPuzzle()
{
    SaveGameSettings();
    RemoveAllSprites();
}

// The timer, history and statistics must exist before ResumeOrDeal, because StartDeal uses them
// without a null test. A failure inside the try releases what was made and returns false, and the
// factory then discards the game. ShowBoardAndCheck stands outside the try, so an exception from
// it reaches the caller.
bool clPuzzle::Initialize()
{
    gSettings.SetCurrentGame(name);
    gSettings.abstractTiles = true;
    gSettings.winnable = IsWinnable();
    LoadGameSettings();
    try {
        tileView = std::make_unique<clTileView>();
        timer = std::make_unique<clTimer>();
        // The timer reports failure by its return value; the throw sends that down the same
        // clean-up path as a failed allocation.
        if (!timer->Initialize())
            throw clException("clTimer::Initialize");
        moves = std::make_unique<clMoveList>();
        statistics = std::make_unique<clStatistics>();
        statistics->Load(key, name, false);
        gSettings.virtualPlayField = false;
        // The family must have set the three board extents by now; the base leaves them at 0.
        if (gPuzzleHub.prepareDisplay)
            gPuzzleHub.prepareDisplay(boardWidth, boardHeight, boardDepth);
        tileView->ShowBackground();
        BuildMenus();
        HoldEndChecks();
        ResumeOrDeal();
        if (gPuzzleHub.attachDisplay)
            gPuzzleHub.attachDisplay();
    } catch (...) {
        statistics.reset();
        moves.reset();
        timer.reset();
        tileView.reset();
        return false;
    }
    ShowBoardAndCheck();
    return true;
}

void clPuzzle::StartClimb()
{
    // The climb's history is reset before the deal because StartDeal, in climb mode, works out the
    // game number again from that history.
    statistics->ResetClimb();
    gSettings.gameNumber = 1;
    gSettings.winnable = IsWinnable();
    StartDeal();
}

void clPuzzle::SwitchPlayerSettings(const char* player)
{
    // The old player's settings are written before SwitchPlayer; afterwards they would go to the
    // new player's group.
    SaveGameSettings();
    gSettings.StoreAbstractTileSet();
    gSettings.SwitchPlayer(player);
    // Then the new player's, as a start of the game loads them.
    LoadGameSettings();
    gSettings.UseAbstractTileSet();
    gSettings.FindTileSetIndices();
    gSettings.virtualPlayField = false;
    if (gPuzzleHub.prepareDisplay)
        gPuzzleHub.prepareDisplay(boardWidth, boardHeight, boardDepth);
    BuildBoard();
    ShellServices().RefreshWindows();
    statistics->Load(key, name, false);
    finished = false;
    gSettings.winnable = IsWinnable();
}

void clPuzzle::AfterPlayerSwitch()
{
    if (gPuzzleHub.attachDisplay)
        gPuzzleHub.attachDisplay();
}

void clPuzzle::ShowResumed()
{
    gSettings.finished = false;
    paused = false;
    {
        // The flag stays set through UpdateStatus, which is also the deal's end check, and is put
        // back before the clock is shown.
        const clScopedFlag resuming(resumingSaved, true);
        // After TakeSaved the live board already holds the file's position and needs drawing
        // alone. Otherwise Deal deals the game's number and replays the history. The flag is
        // cleared at once, so a later resume does not skip its deal.
        if (fCheckedTaken)
            ShowPosition();
        else
            Deal();
        fCheckedTaken = false;
        UpdateTitle();
        UpdateMenus();
        UpdateStatus();
    }
    ShellServices().RefreshWindows();
    timer->Show();
    // A won game opened again stays ended, its clock stopped.
    if (finished)
        return;
    timer->Resume();
    // A resumed game counts as under way even with an empty history, whereas a fresh deal does so
    // from its first move.
    started = true;
}

void clPuzzle::Terminate()
{
    gSettings.StoreAbstractTileSet();
    // The waiting move is taken in before IsTouched is asked, so that a game whose one move was
    // still pending is saved with it.
    if (moves)
        TakePendingMove();
    if (moves && IsTouched())
        SaveAutosave();
    // The clock goes last: WriteRecord reads its tenths and would write 0 without it.
    timer.reset();
}

void clPuzzle::StartDeal()
{
    timer->Pause();
    // Deal replays whatever the history holds, so the history must be empty here to give the
    // opening position.
    moves->Empty();
    gSettings.finished = false;
    paused = false;
    finished = false;
    if (gSettings.climbMode) {
        // In climb mode the number follows from the levels played: after 4 of them the next deal
        // is game 5. This replaces any number DealChosen has just set.
        gSettings.gameNumber = statistics->History(clStatistics::kClimb).played + 1;
        gSettings.winnable = IsWinnable();
    }
    Deal();
    // The snapshot belongs to the old deal's moves and must go before UpdateMenus, which tells the
    // menus whether there is one.
    snapshot.reset();
    UpdateTitle();
    UpdateMenus();
    UpdateStatus();
    ShellServices().RefreshWindows();
    timer->Reset();
    started = false;
}

clDealSettings clPuzzle::DealSettings() const
{
    return gSettings.DealSettings();
}

void clPuzzle::ForgetDeal()
{
    moves->Empty();
    snapshot.reset();
    gSettings.finished = true;
}

u32 clPuzzle::DrawDeal()
{
    // The generator is seeded afresh for each draw, so a fixed randomSeed gives the same deal
    // number every time. Without that call the seed is 0.
    gRandom.Seed(gPuzzleHub.randomSeed ? gPuzzleHub.randomSeed() : 0);
    return u32(gRandom.Next());
}

void clPuzzle::DealChosen(u32 number)
{
    gSettings.gameNumber = number;
    gSettings.winnable = IsWinnable();
    StartDeal();
}

void clPuzzle::StoreDealNumber(u32 number)
{
    gSettings.SetGameNumber(number);
}

void clPuzzle::Undo()
{
    if (undoing || !moves)
        return;
    // UndoMove may let further input in; a second Undo arriving meanwhile returns at the test
    // above instead of stepping the history again.
    const clScopedFlag busy(undoing, true);
    const clMoveStep* step = moves->Undo();
    if (!step)
        return;
    {
        // Animations are off just for the board change, and only when the player has turned undo
        // animation off. Redo has no such switch.
        const clAnimationsOff unanimated(!gSettings.undoAnimation);
        UndoMove(step);
    }
    UpdateMenus();
    UpdateStatus();
    ShellServices().RefreshWindows();
}

void clPuzzle::Redo()
{
    if (redoing || !moves)
        return;
    const clScopedFlag busy(redoing, true);
    const clMoveStep* step = moves->Redo();
    if (!step)
        return;
    RedoMove(step);
    UpdateMenus();
    UpdateStatus();
    ShellServices().RefreshWindows();
}

void clPuzzle::Snapshot()
{
    if (!moves)
        return;
    TakeSnapshot(snapshot, *moves);
    UpdateMenus();
}

// A snapshot is a history, not a board: it is copied over the moves and Deal plays it from the
// start. The snapshot itself is kept, so the player can return to it repeatedly.
void clPuzzle::UndoSnap()
{
    if (!snapshot || !moves)
        return;
    *moves = *snapshot;
    Deal();
    UpdateMenus();
    UpdateStatus();
}

void clPuzzle::Rules()
{
    ShellServices().OpenHelp(key);
}

void clPuzzle::Statistics()
{
    if (statistics)
        ShellServices().Statistics(*this);
}

// The subject borrows the statistics and the tile view, which the game still owns, so it must not
// outlive the game.
clReportSubject clPuzzle::ReportSubject()
{
    return { .name = name,
        .key = key,
        .kind = 0,
        .id = HashString(name),
        .statistics = statistics.get(),
        .fallingTiles = tileView.get() };
}

void clPuzzle::Pause()
{
    if (paused) {
        ShowTiles();
        if (timer)
            timer->Resume();
        ShellServices().SetStatusText("");
    } else {
        if (timer)
            timer->Pause();
        HideTiles();
        ShellServices().SetStatusText("Game PAUSED - Press <ESC> to resume.");
    }
    // The flag flips before UpdateMenus, which passes it on to the menus.
    paused = !paused;
    UpdateMenus();
}

void clPuzzle::Favorites()
{
    gSettings.favourite = !gSettings.favourite;
    SaveGameSettings();
    UpdateMenus();
}

void clPuzzle::GameSaving()
{
    gSettings.autoSave = !gSettings.autoSave;
    UpdateMenus();
}

void clPuzzle::KeyDown(signed char character)
{
    if ((character == 13 || character == 3) && CanAccept())
        Accept();
}

void clPuzzle::Refresh()
{
    {
        const clAnimationsOff placedAtOnce;
        BuildBoard();
    }
    // BuildBoard draws the tiles, which would uncover the board during a pause.
    if (paused)
        HideTiles();
    UpdateMenus();
    ShellServices().RefreshWindows();
}

// No history of a puzzle holds more pairs, groups or laid stones than its board has tiles.
clGameSizes clPuzzle::SavedGameSizes() const
{
    // The limits rest on tileCount, which the family must set before a file is read.
    return PuzzleSizes(tileCount);
}

// The families check a history with the game's number and history: the file's go in for the
// check, and the game's own come back after it. The live board keeps the game's own position.
bool clPuzzle::ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>&)
{
    // With game 12 live and a file of game 40, VerifyMoves sees 40 and the file's steps, and
    // afterwards the settings say 12 again. The second swap also returns the file's steps to the
    // caller, ready for TakeSaved. A number that cannot be verified is refused before any replay.
    const u32 number = gSettings.gameNumber;
    const bool winnable = gSettings.winnable;
    gSettings.gameNumber = record.number;
    gSettings.winnable = record.winnable;
    std::swap(*moves, steps);
    const bool sound = CanVerifyPuzzleDeal(record.number) && VerifyMoves();
    std::swap(*moves, steps);
    gSettings.gameNumber = number;
    gSettings.winnable = winnable;
    return sound;
}

bool clPuzzle::AdoptChecked(const clSavedGame& record, clCheckedFile& checked)
{
    return CanVerifyPuzzleDeal(record.number) && AdoptBoard(checked);
}

void clPuzzle::TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot)
{
    // Needs a board left by a successful ReplaySaved or AdoptChecked. Taking it over spares a
    // second replay, and ShowResumed learns of it through the flag.
    TakeChecked();
    fCheckedTaken = true;
    gSettings.gameNumber = record.number;
    gSettings.winnable = record.winnable;
    *moves = std::move(steps);
    snapshot = std::move(fileSnapshot);
    finished = false;
}

bool clPuzzle::WriteRecord(const char* path) const
{
    return moves
        && WriteSavedGame(path, gSettings.SavedGameHeader(name, timer ? timer->tenths : 0), *moves, snapshot.get());
}

void clPuzzle::SaveGameAs()
{
    char defaultName[128];
    FormatString(defaultName, sizeof defaultName, "%s_%d.vozk", key ? key : "", i32(gSettings.gameNumber));
    char path[1024] = "";
    // The panel asks before an existing file is replaced.
    if (!ShellServices().ChooseSaveFile(defaultName, path, sizeof path))
        return;
    if (!WriteRecord(path)) {
        // errno is copied first, since building and showing the message may change it.
        const int error = errno;
        ShellServices().ShowMessage(SaveFailedText(kSaveFailedText, path, error).c_str());
    }
}

void clPuzzle::Save()
{
    SaveGameAs();
}

void clPuzzle::LoadGameSettings()
{
    // Cleared before reading, so that the last game's value does not carry over when this group
    // has none.
    gSettings.quick = false;
    gSettings.LoadGameGroup(name, "Game", [](clPrefKey& group) {
        group.GetBool("Shading", gSettings.gameShading);
        group.GetBool("Quick", gSettings.quick);
    });
}

void clPuzzle::SaveGameSettings()
{
    gSettings.SaveGameGroup(name, "Game", gSettings.gameNumber,
        [](clPrefKey& group) { group.SetBool("Shading", gSettings.gameShading); });
}

void clPuzzle::BuildMenus()
{
    if (gPuzzleHub.installMenus)
        gPuzzleHub.installMenus();
    ShellServices().RefreshWindows();
    UpdateMenus();
}

void clPuzzle::UpdateMenus()
{
    if (!gPuzzleHub.updateMenus)
        return;
    clPuzzleHub::MenuState state = GameMenuState(moves.get(), snapshot != nullptr, paused);
    state.accept = CanAccept();
    gPuzzleHub.updateMenus(state);
}

void clPuzzle::UpdateTitle()
{
    char title[128];
    if (gSettings.climbMode)
        FormatString(
            title, sizeof title, "Tilvora: %s [%s] - Climb Mode", name ? name : "", gSettings.player);
    else
        FormatString(title, sizeof title, "Tilvora: %s [%s]", name ? name : "", gSettings.player);
    ShellServices().SetWindowTitle(title);
    char pane[32];
    FormatString(pane, sizeof pane, "Game #%d", i32(gSettings.gameNumber));
    ShellServices().SetPaneText(0, pane);
}

clGameChoices::Choice clPuzzle::ShowEndDialog(const char* title, u32* number)
{
    // Counted before the sheet opens, so a step can compare the count before and after itself to
    // learn that it brought one up.
    ++endSheets;
    return clDealGame::ShowEndDialog(title, number);
}

const char* clPuzzle::WonResult(clResult* result)
{
    // The second score decides the kind of result: 0 records a victory, while 4, say, records a
    // completed game with both scores.
    u32 second = 0;
    const i32 score = GetScore(&second);
    if (second != 0) {
        result->SetComplete(gSettings.gameNumber, score, timer->tenths, i32(second), gSettings.winnable);
        return "Complete";
    }
    result->SetVictory(gSettings.gameNumber, score, timer->tenths, gSettings.winnable);
    return "Victory";
}

void clPuzzle::LostResult(clResult* result, bool)
{
    // GetScore needs somewhere to put the second score, but a loss records the first alone.
    // Resigned and stuck games are recorded alike.
    u32 second = 0;
    const i32 score = GetScore(&second);
    result->SetLoss(gSettings.gameNumber, score, timer->tenths, gSettings.winnable);
}

void clPuzzle::RecordResult(clResult& result)
{
    statistics->AddResult(key, &result);
}

u32 clPuzzle::ClimbLevelsPlayed() const
{
    return statistics->History(clStatistics::kClimb).played;
}

void clPuzzle::AfterDealEnd()
{
    finished = true;
    UpdateMenus();
}

// The sheet's note names why no shuffle is offered.
clGameChoices::Choice clPuzzle::ShowStuckSheet(bool shuffle, bool fromHere)
{
    ++endSheets;
    // Climb mode is tested first, so its note appears whatever the other two arguments say; a
    // permitted shuffle otherwise leaves the note empty.
    const char* note = gSettings.climbMode ? "Please note: Shuffling is not permitted in climb mode."
        : shuffle                          ? ""
        : fromHere                         ? "Note: Shuffling is not permitted from this position."
                                           : "Note: Shuffling is not permitted in this game.";
    return ShellServices().StuckSheet(shuffle, note);
}

void clPuzzle::AnimateFrom(clTilePiece* source, clTilePiece* tile, u32 frames, clTilePictures* pictures)
{
    if (!tile || !tileView)
        return;
    auto show = [&] {
        if (pictures)
            pictures->Show(*tileView, *tile);
        else
            tileView->ShowTile(tile);
    };
    if (!source) {
        show();
        return;
    }
    // The record is moved to the source for a moment so the sprite appears there and SetOrigin
    // takes that as the start. With the source in column 2 and the tile in column 5, the sprite
    // starts at 2 while the record is back at 5 before the movement begins.
    const double column = tile->column, row = tile->row, layer = tile->layer;
    tile->SetPosition(source->column, source->row, source->layer);
    show();
    tileView->SetOrigin(tile, true);
    tile->SetPosition(column, row, layer);
    tileView->MoveFromOrigin(tile, frames, 8);
}

void clPuzzle::ClearShown(clTilePiece* tiles, u32 count)
{
    // Removes every sprite, not just those of the given records; null tiles are allowed and leave
    // no record to reset.
    RemoveAllSprites();
    for (u32 i = 0; tiles && i < count; ++i)
        tiles[i].shown = false;
}

void clPuzzle::NumberTiles(clTilePiece* tiles, u32 count)
{
    for (u32 i = 0; i < count; ++i)
        tiles[i].number = i;
}

bool clPuzzle::ClearField(clTilePiece* tiles, u32 count)
{
    // The records are reset even without a view; the false result then tells the caller not to
    // draw.
    ClearShown(tiles, count);
    if (!tileView)
        return false;
    tileView->ShowBackground();
    DrawMarkers();
    return true;
}

void clPuzzle::ShowDealt(bool fresh)
{
    if (fresh && gSettings.dealAnimation)
        AnimateDeal();
    else
        BuildBoard();
    // Comes after either way of drawing, since both would leave the tiles of a paused game in
    // sight.
    if (IsPaused())
        HideTiles();
}

bool clPuzzle::PlayUndoSound(const clMoveStep* step)
{
    if (!step)
        return false;
    if (step->IsMarker())
        gAudio.PlayShuffle();
    else
        gAudio.PlayReplace();
    return true;
}

i32 clPuzzle::TileSetType()
{
    const clTileSetInfo* set = gSettings.GetCurrentTileSet();
    return set ? i32(set->type) : 0;
}
