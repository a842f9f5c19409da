// The puzzle base: deals, history, pause, saved games and the end of a game, common to every grid
// puzzle family.
#include "games/puzzle/clPuzzle.h"

#include "framework/clAnimationsOff.h"
#include "framework/clAudio.h"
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

#include <new>
#include <strings.h>

namespace {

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

clPuzzle::~clPuzzle()
{
    SaveGameSettings();
    RemoveAllSprites();
}

bool clPuzzle::Initialize()
{
    gSettings.SetCurrentGame(name);
    gSettings.abstractTiles = true;
    gSettings.winnable = IsWinnable();
    LoadGameSettings();
    try {
        tileView = std::make_unique<clTileView>();
        timer = std::make_unique<clTimer>();
        if (!timer->Initialize())
            throw clException("clTimer::Initialize");
        moves = std::make_unique<clMoveList>();
        statistics = std::make_unique<clStatistics>();
        statistics->Load(key, name, false);
        gSettings.virtualPlayField = false;
        if (gPuzzleHub.prepareDisplay)
            gPuzzleHub.prepareDisplay(boardWidth, boardHeight, boardDepth);
        tileView->ShowBackground();
        BuildMenus();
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
    return true;
}

// A saved game when there is one that verifies, else a deal.
void clPuzzle::ResumeOrDeal()
{
    DealCommands().ResumeOrDeal(gSettings.gameNumber != 0, [this] {
        statistics->ResetClimb();
        gSettings.gameNumber = 1;
        gSettings.winnable = IsWinnable();
        StartDeal();
    });
}

void clPuzzle::SelectPlayer(const char* player)
{
    if (!player || !moves || !statistics)
        return;
    // The old player's game and settings first.
    if (moves->count > 0 || gSettings.climbMode || started)
        AutoSave();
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
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
    statistics->Load(key, name, false);
    // Nothing of the old player's deal is left to resign or to resume.
    moves->Empty();
    snapshot.reset();
    started = false;
    finished = false;
    gSettings.winnable = IsWinnable();
    ResumeOrDeal();
    if (gPuzzleHub.attachDisplay)
        gPuzzleHub.attachDisplay();
}

void clPuzzle::ResumeSaved()
{
    gSettings.finished = false;
    paused = false;
    {
        const clScopedFlag resuming(fResumingSaved, true);
        Deal();
        UpdateTitle();
        UpdateMenus();
        UpdateStatus();
    }
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
    timer->Show();
    // A won game opened again stays ended, its clock stopped.
    if (finished)
        return;
    timer->Resume();
    started = true;
}

void clPuzzle::Terminate()
{
    gSettings.StoreAbstractTileSet();
    if (moves)
        TakePendingMove();
    if (moves && (moves->count > 0 || gSettings.climbMode || started))
        AutoSave();
    timer.reset();
}

void clPuzzle::StartDeal()
{
    timer->Pause();
    moves->Empty();
    gSettings.finished = false;
    paused = false;
    finished = false;
    if (gSettings.climbMode) {
        gSettings.gameNumber = statistics->History(clStatistics::kClimb).played + 1;
        gSettings.winnable = IsWinnable();
    }
    Deal();
    snapshot.reset();
    UpdateTitle();
    UpdateMenus();
    UpdateStatus();
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
    timer->Reset();
    started = false;
}

clDealCommands clPuzzle::DealCommands()
{
    clDealCommands commands = gSettings.DealCommands(key);
    commands.ready = moves != nullptr;
    commands.restartAsks = !finished;
    commands.pauseBeforeRestart = true;
    commands.timer = timer.get();
    commands.started = &started;
    commands.inProgress = [this] { return started || (!finished && moves->count > 0); };
    commands.ask = gPuzzleHub.ask;
    commands.abandon = [this] { FinishLoss(false); };
    commands.forget = [this] {
        moves->Empty();
        snapshot.reset();
        gSettings.finished = true;
    };
    commands.deal = [this](u32 number) { ChooseDeal(number); };
    commands.dealAgain = [this] { StartDeal(); };
    commands.draw = [] {
        gRandom.Seed(gPuzzleHub.randomSeed ? gPuzzleHub.randomSeed() : 0);
        return u32(gRandom.Next());
    };
    commands.next = NextDealNumber;
    commands.selectDeal = gPuzzleHub.selectDeal;
    commands.chooseOpenFile = gPuzzleHub.chooseOpenFile;
    commands.open = [this](const char* path) { return LoadGame(path, clLoadFor::kOpenOver); };
    commands.resume = [this] { ResumeSaved(); };
    commands.closeWindow = gPuzzleHub.closeGameWindow;
    commands.write = [this](const char* path) { return WriteRecord(path); };
    commands.load = [this](const char* path) { return LoadGame(path); };
    commands.say = [this](const char* text) { Say(text); };
    return commands;
}

void clPuzzle::ChooseDeal(u32 number)
{
    gSettings.gameNumber = number;
    gSettings.winnable = IsWinnable();
    StartDeal();
}

void clPuzzle::Undo()
{
    if (fUndoing || !moves)
        return;
    const clScopedFlag busy(fUndoing, true);
    const clMoveStep* step = moves->Undo();
    if (!step)
        return;
    {
        const clAnimationsOff unanimated(!gSettings.undoAnimation);
        UndoMove(step);
    }
    UpdateMenus();
    UpdateStatus();
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
}

void clPuzzle::Redo()
{
    if (fRedoing || !moves)
        return;
    const clScopedFlag busy(fRedoing, true);
    const clMoveStep* step = moves->Redo();
    if (!step)
        return;
    RedoMove(step);
    UpdateMenus();
    UpdateStatus();
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
}

void clPuzzle::Snapshot()
{
    if (!moves)
        return;
    TakeSnapshot(snapshot, *moves);
    UpdateMenus();
}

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
    if (gPuzzleHub.openHelp)
        gPuzzleHub.openHelp(key);
}

void clPuzzle::Statistics()
{
    if (gPuzzleHub.statistics && statistics)
        gPuzzleHub.statistics(*this);
}

void clPuzzle::Pause()
{
    if (paused) {
        ShowTiles();
        if (timer)
            timer->Resume();
        if (gPuzzleHub.setStatusText)
            gPuzzleHub.setStatusText("");
    } else {
        if (timer)
            timer->Pause();
        HideTiles();
        if (gPuzzleHub.setStatusText)
            gPuzzleHub.setStatusText("Game PAUSED - Press <ESC> to resume.");
    }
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
    if (paused)
        HideTiles();
    UpdateMenus();
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
}

bool clPuzzle::LoadGame(const char* path, clLoadFor purpose)
{
    if (!path || !moves)
        return false;
    // Read and checked on a scratch history: a refused file leaves the game as it was.
    clMoveList scratch;
    clSavedGame record;
    record.SetGame(name, PuzzleSizes(tileCount));
    record.moves = &scratch;
    const bool loaded = record.Load(path);
    std::unique_ptr<clMoveList> createdSnapshot = record.Detach();
    if (!loaded) {
        Say(purpose == clLoadFor::kResume ? kAutosaveUnreadableText : kSavedGameUnreadableText);
        return false;
    }
    if (strcasecmp(record.Name(), name ? name : "") != 0) {
        if (gPuzzleHub.requestLaunch)
            gPuzzleHub.requestLaunch(record.Name(), path);
        return false;
    }
    // The check deals on the board from the game's number and history: the file's go in for it.
    const u32 number = gSettings.gameNumber;
    const bool winnable = gSettings.winnable;
    clMoveList history = std::move(*moves);
    gSettings.gameNumber = record.number;
    gSettings.winnable = record.winnable;
    *moves = std::move(scratch);
    // A number that cannot be dealt again as it was played is refused with the steps.
    const bool sound = CanVerifyPuzzleDeal(record.number) && VerifyMoves();
    // A refusal, and a resignation, need the game's own number, history and board back.
    if (!sound || purpose == clLoadFor::kOpenOver) {
        gSettings.gameNumber = number;
        gSettings.winnable = winnable;
        // The file's checked steps wait aside; the board the check dealt goes back to the
        // game's own position.
        scratch = std::exchange(*moves, std::move(history));
        if (started || moves->count > 0)
            Deal();
    }
    if (!sound) {
        Say(kSavedGameRefusedText);
        return false;
    }
    if (purpose == clLoadFor::kOpenOver) {
        if (!DealCommands().Resign())
            return false;
        gSettings.gameNumber = record.number;
        gSettings.winnable = record.winnable;
        *moves = std::move(scratch);
    }
    snapshot = std::move(createdSnapshot);
    timer->tenths = i32(record.time);
    finished = false;
    return true;
}

void clPuzzle::Say(const char* text)
{
    if (gPuzzleHub.showMessage)
        gPuzzleHub.showMessage(text);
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
    if (!gPuzzleHub.chooseSaveFile || !gPuzzleHub.chooseSaveFile(defaultName, path, sizeof path))
        return;
    if (!WriteRecord(path))
        Say(kSaveFailedText);
}

void clPuzzle::Save()
{
    SaveGameAs();
}

void clPuzzle::AutoSave()
{
    if (moves)
        DealCommands().SaveAutosave();
}

void clPuzzle::DeleteAutosave()
{
    DealCommands().DeleteAutosave();
}

void clPuzzle::LoadGameSettings()
{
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
    if (gPuzzleHub.refreshWindows)
        gPuzzleHub.refreshWindows();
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
    if (gPuzzleHub.setWindowTitle)
        gPuzzleHub.setWindowTitle(title);
    char pane[32];
    FormatString(pane, sizeof pane, "Game #%d", i32(gSettings.gameNumber));
    if (gPuzzleHub.setPaneText)
        gPuzzleHub.setPaneText(0, pane);
}

// After the dialog of a finished game: its deal buttons start the next deal here, OK and Cancel
// leave the game for the list with the next number stored.
void clPuzzle::RunEndDialog(const char* title)
{
    ++endSheets;
    const clScopedFlag prompt(gSettings.prompt, false);
    u32 number = gSettings.gameNumber;
    const clPuzzleHub::Choice choice
        = gPuzzleHub.runEndDialog ? gPuzzleHub.runEndDialog(title, &number) : clPuzzleHub::kClosed;
    RunDealChoice(choice, number);
}

void clPuzzle::FinishVictory()
{
    timer->Pause();
    // A won game opened again: its end is shown, and nothing is recorded twice.
    if (fResumingSaved) {
        CloseWonDeal();
        return;
    }
    u32 second = 0;
    const i32 score = GetScore(&second);
    const i32 time = timer->tenths;
    if (time == 0)
        return;
    clResult result;
    if (second != 0)
        result.SetComplete(gSettings.gameNumber, score, time, i32(second), gSettings.winnable);
    else
        result.SetVictory(gSettings.gameNumber, score, time, gSettings.winnable);
    statistics->AddResult(key, &result);
    FinishAnimations();
    CloseWonDeal();
    RunEndDialog(second != 0 ? "Complete" : "Victory");
}

void clPuzzle::CloseWonDeal()
{
    DealCommands().EndDeal();
    finished = true;
    UpdateMenus();
}

void clPuzzle::FinishLoss(bool showDialog)
{
    const bool record = gSettings.climbMode
        ? IsClimbLevelOpen(statistics->History(clStatistics::kClimb).played, gSettings.gameNumber)
        : moves->count > 0;
    if (record) {
        timer->Pause();
        u32 second = 0;
        const i32 score = GetScore(&second);
        clResult result;
        result.SetLoss(gSettings.gameNumber, score, timer->tenths, gSettings.winnable);
        statistics->AddResult(key, &result);
    }
    DealCommands().EndDeal();
    if (record && showDialog) {
        FinishAnimations();
        finished = true;
        RunEndDialog("Loss");
    }
}

void clPuzzle::ShowStuck(u32 allowShuffle, bool fromHere)
{
    timer->Pause();
    gAudio.PlayStuck();
    finished = true;
    ++endSheets;
    Refresh();
    const bool shuffle = allowShuffle != 0 && !gSettings.climbMode;
    const char* note = gSettings.climbMode ? "Please note: Shuffling is not permitted in climb mode."
        : shuffle                          ? ""
        : fromHere                         ? "Note: Shuffling is not permitted from this position."
                                           : "Note: Shuffling is not permitted in this game.";
    const clPuzzleHub::Choice choice
        = gPuzzleHub.runStuckSheet ? gPuzzleHub.runStuckSheet(shuffle, note) : clPuzzleHub::kResign;
    if (choice == clPuzzleHub::kResign) {
        FinishLoss(true);
        return;
    }
    timer->Resume();
    finished = false;
    if (choice == clPuzzleHub::kUndo)
        Undo();
    else if (choice == clPuzzleHub::kRestart)
        Restart();
    else if (choice == clPuzzleHub::kShuffle && shuffle)
        Shuffle();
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
    const double column = tile->column, row = tile->row, layer = tile->layer;
    tile->SetPosition(source->column, source->row, source->layer);
    show();
    tileView->SetOrigin(tile, true);
    tile->SetPosition(column, row, layer);
    tileView->MoveFromOrigin(tile, frames, 8);
}

void clPuzzle::ClearShown(clTilePiece* tiles, u32 count)
{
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
