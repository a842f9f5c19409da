// The sessions of the matching game: its start and end, the choice of the next deal, the autosave
// and saved games with their checked replay, the end of a deal and its result, the change of
// player.
#include "games/matching/clMatch.h"

#include "framework/clAudio.h"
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

#include <cstdlib>
#include <string>
#include <strings.h>

namespace {


bool IsListedLayout(const char* title)
{
    for (u32 row = 0; title && row < GetLayoutCount(); ++row) {
        if (::strcasecmp(GetLayoutTitle(row), title) == 0)
            return true;
    }
    return false;
}

} // namespace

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
                gInterface.ShowMessage(message.c_str());
                throw clException("clLayout::LoadName");
            }
            if (!board->LoadIndex(0))
                throw clException("clLayout::LoadIndex");
        }
        board->setPaneText = [](u32 pane, const char* text) { gInterface.SetPaneText(pane, text); };
        moves = std::make_unique<clMoveList>();
        statistics = std::make_unique<clStatistics>();
        statistics->Load(Name(), Name(), false);
    } catch (...) {
        statistics.reset();
        moves.reset();
        board.reset();
        clock.reset();
        return false;
    }
    gMainWindow.Hide();
    SetupInterface();
    gDisplay.PaintBackground();
    ResumeOrDeal();
    gPlayWindow.Show();
    gDisplay.AttachLayers();
    return true;
}

void clMatch::ResumeOrDeal()
{
    DealCommands().ResumeOrDeal(gSettings.gameNumber != 0, [this] {
        statistics->ResetClimb();
        gSettings.gameNumber = 1;
        gSettings.winnable = true;
        StartDeal();
    });
}

void clMatch::SetupInterface()
{
    LoadGameSettings();
    gInterface.ClearStatusPanes();
    gInterface.AddStatusPane("Game #0000000000*");
    gInterface.AddStatusPane(" tiles: 000");
    gInterface.AddStatusPane(" matches: 00");
    gInterface.AddClockPane();
    gInterface.RefreshWindows();
    gInterface.RefreshWindows();
    if (MatchDialogs().installMenus)
        MatchDialogs().installMenus();
    gInterface.SetStatusText("");
    UpdateMenus();
}

void clMatch::Terminate()
{
    gSettings.StoreAbstractTileSet();
    if (moves && (moves->count > 0 || gSettings.climbMode || started))
        SaveAutosave();
    gInterface.ClearStatusPanes();
    clock.reset();
}

void clMatch::StartDeal()
{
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
    gInterface.RefreshWindows();
    clock->Reset();
    started = false;
    // A deal that is over at once (a board that cannot offer a pair) ends here, after it is shown.
    CheckFinished();
}

bool clMatch::IsUnderWay() const
{
    return started || (!finished && moves && moves->count > 0);
}

clDealCommands clMatch::DealCommands()
{
    clDealCommands commands = gSettings.DealCommands(Name());
    commands.ready = moves != nullptr;
    commands.restartAsks = !finished;
    commands.pauseBeforeRestart = true;
    commands.timer = clock.get();
    commands.started = &started;
    commands.inProgress = [this] { return IsUnderWay(); };
    commands.ask = [this](const char* question) { return Ask(question); };
    commands.abandon = [this] { FinishLoss(false, true); };
    commands.forget = [this] {
        moves->Empty();
        snapshot.reset();
        gSettings.finished = true;
    };
    commands.deal = [this](u32 number) { ChooseDeal(number); };
    commands.dealAgain = [this] { StartDeal(); };
    commands.draw = [] {
        gRandom.Seed(u32(std::rand()));
        return u32(gRandom.Next(0, 0));
    };
    commands.next = NextMatchDeal;
    commands.selectDeal = MatchDialogs().selectDeal;
    commands.chooseOpenFile = MatchDialogs().chooseOpenFile;
    commands.open = [this](const char* path) { return LoadGame(path, clLoadFor::kOpenOver); };
    commands.resume = [this] { ResumeGame(); };
    commands.closeWindow = [] { gInterface.CloseGameWindow(); };
    commands.write = [this](const char* path) { return WriteRecord(path); };
    commands.load = [this](const char* path) { return LoadGame(path); };
    commands.say = [](const char* text) { gInterface.ShowMessage(text); };
    return commands;
}

void clMatch::ChooseDeal(u32 number)
{
    gSettings.SetGameNumber(number);
    gSettings.winnable = gSettings.guaranteed;
    StartDeal();
}

bool clMatch::WriteRecord(const char* path) const
{
    return moves
        && WriteSavedGame(path, gSettings.SavedGameHeader(Name(), clock ? clock->tenths : 0), *moves, snapshot.get());
}

void clMatch::SaveAutosave()
{
    if (moves)
        DealCommands().SaveAutosave();
}

bool clMatch::VerifyMoves()
{
    return board && moves
        && ReplayMatchSteps(*board, gSettings.gameNumber, gSettings.winnable, *moves, true, &refusal);
}

bool clMatch::LoadGame(const char* path, clLoadFor purpose)
{
    refusal = nullptr;
    if (!path || !moves || !board)
        return false;
    // Read and checked on a scratch history: a refused file leaves the game as it was.
    clMoveList scratch;
    clSavedGame record;
    record.SetGame(Name(), MatchSizes());
    record.moves = &scratch;
    const bool loaded = record.Load(path);
    std::unique_ptr<clMoveList> fileSnapshot = record.Detach();
    if (!loaded) {
        refusal = purpose == clLoadFor::kResume ? kAutosaveUnreadableText : kSavedGameUnreadableText;
        gInterface.ShowMessage(refusal);
        return false;
    }
    if (strcasecmp(record.Name(), Name()) != 0) {
        gInterface.RequestLaunch(record.Name(), path);
        return false;
    }
    const char* reason = nullptr;
    const bool sound = ReplayMatchSteps(*board, record.number, record.winnable, scratch, true, &reason);
    // The check dealt on the board: a refusal, and a resignation, need the game's own position.
    if (!sound || purpose == clLoadFor::kOpenOver)
        ReplayMatchSteps(*board, gSettings.gameNumber, gSettings.winnable, *moves, false);
    if (!sound) {
        refusal = reason;
        gInterface.ShowMessage(refusal);
        return false;
    }
    if (purpose == clLoadFor::kOpenOver && !DealCommands().Resign())
        return false;
    gSettings.SetGameNumber(record.number);
    gSettings.winnable = record.winnable;
    *moves = std::move(scratch);
    snapshot = std::move(fileSnapshot);
    clock->tenths = i32(record.time < u32(kClockLimit) ? record.time : u32(kClockLimit));
    return true;
}

void clMatch::ResumeGame()
{
    if (!board)
        return;
    gSettings.finished = false;
    paused = false;
    ClearSelection(false);
    RebuildBoard();
    UpdateTitle();
    UpdateMenus();
    ResetColours();
    ShadeTiles();
    board->UpdateStatus();
    gInterface.RefreshWindows();
    clock->Show();
    clock->Resume();
    started = true;
    const clScopedFlag resuming(fResumingSaved, true);
    CheckFinished();
}

void clMatch::SaveGameAs()
{
    char proposed[160];
    std::snprintf(proposed, sizeof proposed, "%s_%d.vozk", Name(), i32(gSettings.gameNumber));
    const std::string safe = SafeFileName(proposed);
    char path[1024] = "";
    // The panel asks before an existing file is replaced.
    if (!MatchDialogs().chooseSaveFile || !MatchDialogs().chooseSaveFile(safe.c_str(), path, sizeof path))
        return;
    if (!WriteRecord(path))
        gInterface.ShowMessage(kSaveFailedText);
}

void clMatch::Save()
{
    SaveGameAs();
}

void clMatch::CountSteps(u32* pairs, u32* shuffles) const
{
    u32 p = 0, s = 0;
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

void clMatch::RunEndDialog(const char* title)
{
    const clScopedFlag noPrompt(gSettings.prompt, false);
    u32 number = gSettings.gameNumber;
    const clMatchDialogs::Choice choice
        = MatchDialogs().endDialog ? MatchDialogs().endDialog(title, &number) : clMatchDialogs::kClosed;
    RunDealChoice(choice, number);
}

void clMatch::FinishVictory()
{
    clock->Pause();
    gInterface.DealHook();
    // A won game opened again: its end is shown, and nothing is recorded twice.
    if (fResumingSaved) {
        CloseWonDeal();
        return;
    }
    u32 pairs = 0, shuffles = 0;
    CountSteps(&pairs, &shuffles);
    if (clock->tenths == 0)
        return;
    clResult result;
    if (shuffles > 0) {
        gAudio.PlayComplete();
        result.SetComplete(
            gSettings.gameNumber, i32(2 * pairs), clock->tenths, i32(shuffles), gSettings.winnable);
    } else {
        gAudio.PlayVictory();
        result.SetVictory(gSettings.gameNumber, i32(2 * pairs), clock->tenths, gSettings.winnable);
    }
    statistics->AddResult(Name(), &result);
    FinishAnimations();
    gInterface.WindowDidUpdate();
    CloseWonDeal();
    RunEndDialog(shuffles > 0 ? "Complete" : "Victory");
}

void clMatch::CloseWonDeal()
{
    DealCommands().EndDeal();
    finished = true;
    UpdateMenus();
}

void clMatch::FinishLoss(bool lost, bool resigned)
{
    const bool record = gSettings.climbMode
        ? IsClimbLevelOpen(statistics->History(clStatistics::kClimb).played, gSettings.gameNumber)
        : moves->count > 0;
    if (record) {
        clock->Pause();
        u32 pairs = 0, shuffles = 0;
        CountSteps(&pairs, &shuffles);
        clResult result;
        if (resigned)
            result.SetIncomplete(
                gSettings.gameNumber, i32(2 * pairs), clock->tenths, i32(shuffles), gSettings.winnable);
        else
            result.SetLoss(gSettings.gameNumber, i32(2 * pairs), clock->tenths, gSettings.winnable);
        statistics->AddResult(Name(), &result);
        gAudio.PlayLoss();
    }
    DealCommands().EndDeal();
    if (record && lost) {
        gInterface.DealHook();
        FinishAnimations();
        gInterface.WindowDidUpdate();
        finished = true;
        RunEndDialog("Loss");
    }
}

void clMatch::ShowStuck()
{
    clock->Pause();
    gAudio.PlayStuck();
    finished = true;
    gInterface.DealHook();
    board->RefreshAll();
    gInterface.RefreshWindows();
    // No shuffle is offered on a board where none can give a pair.
    const bool shuffle = !gSettings.climbMode && board->CanPairBecomeFree();
    const clMatchDialogs::Choice choice
        = MatchDialogs().stuckSheet ? MatchDialogs().stuckSheet(shuffle) : clMatchDialogs::kResign;
    if (choice == clMatchDialogs::kHandled) {
        // The sheet's button has already undone, restarted or shuffled; a restart, or a new
        // end that command ran into, has set the game's state itself.
        if (finished && !gSettings.finished && !board->NoMoves()) {
            clock->Resume();
            finished = false;
        }
        return;
    }
    if (choice != clMatchDialogs::kUndo && choice != clMatchDialogs::kRestart
        && !(choice == clMatchDialogs::kShuffle && shuffle)) {
        FinishLoss(true, true);
        return;
    }
    clock->Resume();
    finished = false;
    if (choice == clMatchDialogs::kUndo)
        Undo();
    else if (choice == clMatchDialogs::kRestart)
        Restart();
    else
        Shuffle();
}

void clMatch::Statistics()
{
    if (MatchDialogs().statistics)
        MatchDialogs().statistics(*this);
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
    if (board)
        gSettings.SaveGameGroup(Name(), "Game", gSettings.gameNumber);
}

void clMatch::SelectPlayer(const char* player)
{
    if (!player || !board)
        return;
    SaveAutosave();
    SaveGameSettings();
    gSettings.SavePlayer();
    gSettings.SetPlayer(player);
    gSettings.LoadPlayer();
    LoadGameSettings();
    if (!board->LoadName(Name()))
        board->LoadIndex(0);
    gSettings.UseAbstractTileSet();
    gSettings.FindTileSetIndices();
    gDisplay.PaintBackground();
    board->AddAllSprites();
    gPlayWindow.Update();
    statistics->Load(Name(), Name(), false);
    moves->Empty();
    started = false;
    ResumeOrDeal();
}

std::unique_ptr<clMatch> CreateMatchGame(u32 kind, u32 variant)
{
    static_cast<void>(variant);
    if (kind != 0 && kind != 8 && kind != 9)
        return nullptr;
    auto game = std::make_unique<clMatch>();
    if (!game->Initialize())
        return nullptr;
    return game;
}
