// The drivers every solitaire game shares.
#include "games/solitaire/clSolitaire.h"

#include "framework/clAnimationsOff.h"
#include "framework/clAudio.h"
#include "framework/clDealNumber.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "framework/clResult.h"
#include "framework/clSavedGame.h"
#include "framework/clScopedFlag.h"
#include "framework/clSprite.h"
#include "framework/clStatistics.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "framework/clTimer.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/common/clFaces.h"
#include "games/solitaire/common/clMouseCycle.h"
#include "library/core/clPrefKey.h"
#include "library/core/clRandom.h"
#include "library/ui/clMenu.h"
#include "shell/clGameMenus.h"
#include "shell/clSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// A nested AutoMove (an animation that runs the event loop can deliver one) returns at once.
bool gInAutoMove = false;

// Calls a hook only if one is installed; calling an empty std::function would throw.
template <typename... Args> void Tell(const std::function<void(Args...)>& f, Args... args)
{
    if (f)
        f(args...);
}

} // namespace

clSolitaire::clSolitaire(clSolitaireSession::Factory make)
    : session(std::make_unique<clSolitaireSession>(make))
{
    // The rules' description is copied into the game, and descriptor points at that copy. A
    // non-null descriptor later tells Initialize and the destructor that there is a game to work
    // with.
    info = session->Rules().Info();
    descriptor = &info;
}

// The key must be one that FindSolitaireRules knows, because its result is dereferenced at once.
clSolitaire::clSolitaire(const char* key)
    : clSolitaire(FindSolitaireRules(key)->make)
{
}

// Returns null for a number outside the game's tiles and also before Initialize has made the
// records, so callers can pass a tile number unchecked but must test the result.
clTilePiece* clSolitaire::Tile(u16 tile) const
{
    return tiles && tile < info.tileCount ? &tiles[tile] : nullptr;
}

void clSolitaire::ResetTileRecords()
{
    const std::vector<u32>& faces = GameRules().faces;
    // Each record gets its own index as its number. A tile beyond the end of the rules' face list
    // gets face 0, and without records the loop does nothing.
    for (u32 i = 0; tiles && i < info.tileCount; ++i) {
        tiles[i].present = false;
        tiles[i].number = i;
        tiles[i].face = faces.size() > i ? faces[i] : 0;
    }
}

void clSolitaire::CommitStep(const clMoveStep& step, bool showFaces)
{
    gAudio.PlayTile();
    DoMove(step);
    if (showFaces)
        ShowTiles();
    // The step is recorded before AfterMove, since that may start AutoMove, which records steps of
    // its own. Undo needs them in the order they were played.
    Moves().Push(&step);
    AfterMove();
}

// Returns true only when the drop became a move and was recorded. Any other result leaves position
// and move list alone and is passed on as a right click at the last point.
bool clSolitaire::CommitDrop(
    const clMouseHooks& hooks, u16 tile, const clMove& from, const clMove* to, bool showFaces)
{
    clMoveStep step;
    if (ResolveDrop(hooks, tile, from, to, &step) != clDropResult::kMove) {
        RightMouseDown(&lastPoint);
        return false;
    }
    CommitStep(step, showFaces);
    return true;
}

clClickResult clSolitaire::CommitClick(
    const clMouseHooks& hooks, u16 tile, const clMove& place, bool showFaces)
{
    clMoveStep step;
    // The result goes back to the caller as well, because a slide back gets only its sound here
    // and the tile itself is left to the caller.
    const clClickResult result = ResolveClick(hooks, tile != kNoTile, tile, place, &step);
    switch (result) {
    case clClickResult::kNothing:
        break;
    case clClickResult::kWarning:
        gAudio.PlayWarning();
        break;
    case clClickResult::kMove:
        CommitStep(step, showFaces);
        break;
    case clClickResult::kSlideBack:
        gAudio.PlayError();
        break;
    }
    return result;
}

// Takes over the dragged tile: dragTile is cleared, so a second call returns false. The output is
// written only when the result is true.
bool clSolitaire::EndTileDrag(const clPoint* point, u16* tile)
{
    if (dragTile == kNoTile || !point)
        return false;
    if (tileView)
        tileView->EndDrag();
    *tile = dragTile;
    dragTile = kNoTile;
    return true;
}

bool clSolitaire::EndPendingInput()
{
    if (dragTile == kNoTile)
        return false;
    if (tileView)
        tileView->EndDrag();
    // PutBack runs while dragTile still names the tile; clearing it first would lose which tile
    // was in hand. The board is then rebuilt, and a paused game has its faces hidden again.
    PutBack();
    dragTile = kNoTile;
    lifted = false;
    BuildBoard();
    if (paused)
        HideTiles();
    UpdateScore();
    return false;
}

void clSolitaire::BeginTileDrag(u16 tile, const std::vector<u16>& run, bool asStack)
{
    if (!tileView)
        return;
    if (!asStack) {
        tileView->BeginDrag(Tile(tile));
        return;
    }
    // The pointer list is local and ends with this method, while the records it points to belong
    // to the game.
    std::vector<clTilePiece*> dragged;
    for (u16 t : run)
        dragged.push_back(Tile(t));
    tileView->BeginDragStack(u32(dragged.size()), dragged.data());
}

clSolitaire::~clSolitaire()
{
    if (descriptor)
        SaveGameSettings();
    // Sprites go while the tile records and the view still exist; both are members and are
    // destroyed only after this body.
    RemoveAllSprites();
    descriptor = nullptr;
}

u32 clSolitaire::DealNumber() const
{
    return gSettings.gameNumber;
}

void clSolitaire::SetStatusText(const char* text)
{
    ShellServices().SetStatusText(text);
}

bool clSolitaire::Initialize()
{
    if (!descriptor)
        return false;
    gSettings.SetCurrentGame(info.name);
    gSettings.abstractTiles = false;
    gSettings.winnable = false;
    tileView = std::make_unique<clTileView>();
    timer = std::make_unique<clTimer>();
    // A timer that fails to start takes the view down with it, so a failed Initialize leaves
    // neither behind. Tile records and statistics are made only after this point.
    if (!timer->Initialize()) {
        tileView.reset();
        timer.reset();
        return false;
    }
    tiles = std::make_unique<clTilePiece[]>(info.tileCount);
    statistics = std::make_unique<clStatistics>();
    statistics->Load(info.key, info.name, true);
    Tell(SolitaireHooks().hidePlayWindow);
    gSettings.virtualPlayField = false;
    gDisplay.SetBoardSize(info.columns, info.rows, info.levels, info.displayFlag);
    LoadGameSettings();
    gDisplay.PaintBackground();
    gDisplay.ReloadTiles();
    tileView->ShowBackground();
    BuildMenus();

    // Dealing and resuming both end in CheckVictory. The hold keeps a position that is already won
    // from being finished before the play window is shown; the check is made up for at the end by
    // ShowBoardAndCheck.
    HoldEndChecks();
    ResumeOrDeal();
    Tell(SolitaireHooks().showPlayWindow);
    gDisplay.AttachLayers();
    lastPoint = clPoint();
    ShowBoardAndCheck();
    return true;
}

void clSolitaire::SwitchPlayerSettings(const char* player)
{
    // Saved while gSettings still holds the outgoing player's values; after the switch they would
    // be written for the new player.
    SaveGameSettings();
    gSettings.StoreNormalTileSet();
    gSettings.SwitchPlayer(player);
    // Then the new player's, as a start of the game loads them.
    LoadGameSettings();
    gSettings.UseNormalTileSet();
    gSettings.FindTileSetIndices();
    gSettings.virtualPlayField = false;
    // The new player may use another tile set, so board size, background and tiles are set up
    // again before BuildBoard draws with them.
    gDisplay.SetBoardSize(info.columns, info.rows, info.levels, info.displayFlag);
    gDisplay.PaintBackground();
    gDisplay.ReloadTiles();
    if (tileView)
        tileView->ShowBackground();
    BuildBoard();
    ShellServices().RefreshWindows();
    if (statistics)
        statistics->Load(info.key, info.name, true);
}

void clSolitaire::AfterPlayerSwitch()
{
    Tell(SolitaireHooks().showPlayWindow);
}

void clSolitaire::Terminate()
{
    // The autosave comes before the timer is dropped, because WriteGame stores a time of 0 when
    // there is no timer.
    if (IsTouched())
        SaveAutosave();
    RemoveMenus();
    timer.reset();
}

void clSolitaire::BuildMenus()
{
    LoadGameSettings();
    Tell(SolitaireHooks().installMenus);
    ShellServices().ClearStatusPanes();
    // The order of the panes is fixed: UpdateTitle writes to pane 0 and UpdateScore to pane 1, so
    // a game's own fields may only follow these two. The ten zeros are as many digits as the
    // largest u32 has.
    ShellServices().AddStatusPane("Game #0000000000");
    ShellServices().AddStatusPane(" score: 000");
    ShellServices().SetPaneText(0u, "");
    ShellServices().SetPaneText(1u, "");
    AddStatusFields();
    ShellServices().AddClockPane();
    ShellServices().RefreshWindows();
    ShellServices().RefreshWindows();
    UpdateMenus();
}

void clSolitaire::RemoveMenus()
{
    ShellServices().SetPaneText(0u, "");
    ShellServices().SetPaneText(1u, "");
    ShellServices().ClearStatusPanes();
}

bool clSolitaire::CanAutoMove()
{
    // Only the answer counts; the step found is thrown away and the position stays as it is.
    clMoveStep scratch;
    return session->Rules().FindAutoMove(&scratch);
}

// Changes the position but records nothing. Callers with a new move push it themselves, while Redo
// must not, since its step is already in the list.
void clSolitaire::DoMove(const clMoveStep& step)
{
    SetStatusText("");
    session->Rules().ApplyMove(step);
}

void clSolitaire::UndoMove(const clMoveStep& step)
{
    SetStatusText("");
    // Some steps cannot be taken back on their own, so the session replays the game instead. That
    // works because Undo has already moved the list's cursor back before calling this.
    if (session->Rules().UndoesByRebuild(step))
        session->Replay();
    else
        session->Rules().UndoMove(step);
}

u32 clSolitaire::UpdateScore()
{
    const u32 score = session->Rules().Score();
    char text[32];
    std::snprintf(text, sizeof text, " score: %u", score);
    ShellServices().SetPaneText(1u, static_cast<const char*>(text));
    return score;
}

bool clSolitaire::BeginRedraw()
{
    // The records get their places even without a view; false then only means that nothing can be
    // drawn.
    PlaceTiles();
    if (!tileView)
        return false;
    RemoveAllSprites();
    tileView->ShowBackground();
    DrawMarkers();
    return true;
}

bool clSolitaire::RedrawTiles()
{
    if (!BeginRedraw())
        return false;
    ForEachDrawnTile([this](clTilePiece* tile) { tileView->ShowTile(tile); });
    return true;
}

void clSolitaire::ShowTiles()
{
    if (tileView)
        ForEachDrawnTile([this](clTilePiece* tile) { tileView->ShowFace(tile); });
}

void clSolitaire::HideTiles()
{
    if (tileView)
        ForEachDrawnTile([this](clTilePiece* tile) { tileView->HideFace(tile); });
}

bool clSolitaire::TileRectAt(double column, double row, double layer, clRect* rect) const
{
    if (!tileView)
        return false;
    // A throwaway record stands in for a tile, so any place, even between two cells, can be
    // measured without moving a real one.
    clTilePiece scratch;
    scratch.present = true;
    scratch.SetPosition(column, row, layer);
    return tileView->TileRect(scratch, rect);
}

void clSolitaire::StartDeal()
{
    // The clock stops before the deal and is reset after it, so a deal animation costs the player
    // no time.
    if (timer)
        timer->Pause();
    // Climb mode goes on level after level.
    if (gSettings.climbMode) {
        // The level follows from the statistics: after 4 climb games played, deal 5 comes next,
        // whatever number was set before.
        gSettings.SetGameNumber(ClimbGames() + 1);
        gSettings.winnable = false;
    }
    session->StartDeal(gSettings.gameNumber);
    SetStatusText("");
    if (AnimatesDeal())
        AnimateDeal();
    else
        BuildBoard();
    paused = false;
    UpdateTitle();
    UpdateMenus();
    CheckVictory();
    ShellServices().RefreshWindows();
    if (timer)
        timer->Reset();
    started = false;
}

bool clSolitaire::AnimatesDeal() const
{
    return gSettings.dealAnimation && !atStart;
}

void clSolitaire::Replay()
{
    session->Replay();
    ShowPosition();
}

void clSolitaire::ShowPosition()
{
    paused = false;
    // Only a position without moves can be shown as a deal; one with moves behind it is built at
    // once.
    if (session->Moves().cursor == 0 && AnimatesDeal())
        AnimateDeal();
    else
        BuildBoard();
    CheckVictory();
}

clGameSizes clSolitaire::SavedGameSizes() const
{
    return clSolitaireSession::Sizes();
}

bool clSolitaire::ReplaySaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot)
{
    return session->Check(record.number, steps, fileSnapshot).accepted;
}

// A file checked before the game started: the session takes the position that check left.
bool clSolitaire::AdoptChecked(const clSavedGame&, clCheckedFile& checked)
{
    clSolitaireSession* scratch = checked.BoardAs<clSolitaireSession>();
    // A checked file whose board is of another kind gives null here, and the answer is then false.
    return scratch && session->AdoptChecked(*scratch);
}

void clSolitaire::TakeSaved(const clSavedGame& record, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot)
{
    session->Take(record.number, steps, std::move(fileSnapshot));
    // DealNumber reads the settings, so without this line the title, the results and the next save
    // would name the deal played before.
    gSettings.gameNumber = session->Number();
}

// The position the session holds (a file's, checked as it was read, or one rebuilt): the last
// move's message is gone with it.
void clSolitaire::ResumeGame()
{
    SetStatusText("");
    {
        // The flag holds only while the position is shown; the inner block ends it before title
        // and menus are updated.
        const clScopedFlag resuming(resumingSaved, true);
        ShowPosition();
    }
    UpdateTitle();
    UpdateMenus();
    ShellServices().RefreshWindows();
    if (timer)
        timer->Show();
    // A won game opened again stays ended, its clock stopped.
    if (session->IsWon())
        return;
    if (timer)
        timer->Resume();
    started = true;
}

u32 clSolitaire::ClimbGames() const
{
    return statistics ? statistics->History(clStatistics::kClimb).played : 0;
}

void clSolitaire::StartClimb()
{
    if (statistics)
        statistics->ResetClimb();
    gSettings.SetGameNumber(1);
    gSettings.winnable = false;
    StartDeal();
}

const char* clSolitaire::WonResult(clResult* result)
{
    // UpdateScore both refreshes the score pane and returns the value, so the result and the
    // display agree. Without a timer the time is 0.
    result->SetVictory(DealNumber(), i32(UpdateScore()), timer ? timer->tenths : 0, false);
    return "Victory";
}

void clSolitaire::LostResult(clResult* result, bool)
{
    result->SetLoss(DealNumber(), i32(UpdateScore()), timer ? timer->tenths : 0, false);
}

void clSolitaire::RecordResult(clResult& result)
{
    if (statistics)
        statistics->AddResult(info.key, &result);
}

clDealSettings clSolitaire::DealSettings() const
{
    clDealSettings settings = gSettings.DealSettings();
    settings.number = DealNumber();
    return settings;
}

void clSolitaire::DealChosen(u32 number)
{
    gSettings.SetGameNumber(number);
    StartDeal();
}

u32 clSolitaire::DrawDeal()
{
    // This reseeds the shared generator, so a sequence still being drawn from gRandom would be cut
    // off.
    gRandom.Seed(u32(std::rand()));
    return u32(gRandom.Next());
}

bool clSolitaire::WriteGame(const char* path) const
{
    return session->Save(path, timer ? u32(timer->tenths) : 0);
}

void clSolitaire::StoreDealNumber(u32 number)
{
    gSettings.SetGameNumber(number);
}

void clSolitaire::Save()
{
    char defaultName[160];
    std::snprintf(defaultName, sizeof defaultName, "%s_%u.vozk", info.key, DealNumber());
    char path[1024] = {};
    // No file chosen ends the save quietly; only a failed write brings a message.
    if (!ShellServices().ChooseSaveFile(defaultName, path, u32(sizeof path)))
        return;
    if (!session->Save(path, timer ? u32(timer->tenths) : 0)) {
        // errno is read straight after the failed save, before building the message can overwrite
        // it.
        const int error = errno;
        ShowMessage(SaveFailedText(kSaveFailedText, path, error).c_str());
    }
}

void clSolitaire::Undo()
{
    // An animation can run the event loop and deliver another Undo in the middle of this one; the
    // flag turns that away before the move list is touched.
    if (undoing)
        return;
    const clScopedFlag busy(undoing, true);
    const clMoveStep* step = session->Moves().Undo();
    if (!step)
        return;
    {
        // Animations are off only for this one step, and only if the player has undo animation
        // switched off.
        const clAnimationsOff unanimated(!gSettings.undoAnimation);
        UndoMove(*step);
    }
    gAudio.PlayTile();
    UpdateMenus();
    // AfterMove is avoided here on purpose: with autoplay on, it could play the move just taken
    // back again at once.
    CheckVictory();
}

void clSolitaire::Redo()
{
    if (redoing)
        return;
    const clScopedFlag busy(redoing, true);
    const clMoveStep* step = session->Moves().Redo();
    if (!step)
        return;
    gAudio.PlayTile();
    // The step stays in the move list, where the cursor has already passed it, so it is applied
    // without being pushed. As in Undo, no automatic moves follow.
    DoMove(*step);
    UpdateMenus();
    CheckVictory();
}

void clSolitaire::Snapshot()
{
    session->TakeSnapshot();
    UpdateMenus();
}

void clSolitaire::UndoSnap()
{
    if (!session->Snapshot())
        return;
    // Replay ends in ShowPosition, which clears the pause. It is remembered here and set again
    // afterwards, with the faces hidden once more.
    const bool wasPaused = paused;
    session->BackToSnapshot();
    Replay();
    paused = wasPaused;
    if (paused)
        HideTiles();
    UpdateMenus();
    CheckVictory();
}

void clSolitaire::Rules()
{
    ShellServices().OpenHelp(info.key);
}

// An illegal step returns false before anything has changed; a legal one is applied, recorded and
// followed up like a move made with the mouse.
bool clSolitaire::PlayMove(const clMoveStep& step)
{
    if (!session->Rules().IsLegal(step))
        return false;
    DoMove(step);
    session->Moves().Push(&step);
    AfterMove();
    return true;
}

void clSolitaire::AfterMove()
{
    // Holding the command key keeps automatic moves from following this one move. The early return
    // is possible because AutoMove updates the menus and checks for victory itself, even if it
    // finds nothing.
    if (gSettings.autoPlay && !ShellServices().IsCommandKeyDown()) {
        AutoMove();
        return;
    }
    UpdateMenus();
    CheckVictory();
}

void clSolitaire::Hint()
{
    if (paused) {
        gAudio.PlayWarning();
        return;
    }
    clMoveStep step;
    if (!session->Rules().FindHint(&step)) {
        SetStatusText(" no suggested moves available");
        gAudio.PlayError();
        return;
    }
    // A hint is played, not just shown, and is recorded like any other move so that Undo can take
    // it back.
    session->Moves().Push(&step);
    DoMove(step);
    gAudio.PlayTile();
    AfterMove();
}

void clSolitaire::AutoMove()
{
    if (gInAutoMove || paused)
        return;
    const clScopedFlag busy(gInAutoMove, true);
    clSolitaireRules& rules = session->Rules();
    clMoveStep step;
    // The running moves are waited for only when a move is to follow them: the wait turns the
    // event loop over every millisecond of the animation, and after most moves nothing follows.
    bool found = rules.FindAutoMove(&step);
    if (found && tileView) {
        tileView->WaitForMoves();
        // Input handled during the wait may have changed the position, so the step found before it
        // may no longer fit and is looked for again.
        found = rules.FindAutoMove(&step);
    }
    // Every move can open up the next, so the search starts afresh from the new position until it
    // finds none.
    for (; found; found = rules.FindAutoMove(&step)) {
        session->Moves().Push(&step);
        DoMove(step);
        AdvanceAnimationClock(0.1);
        gAudio.PlayRemove();
    }
    UpdateMenus();
    CheckVictory();
}

void clSolitaire::CheckVictory()
{
    // The score is won at the number of tiles: with 52 tiles, 51 plays on and 52 ends the game.
    // UpdateScore stands first so that the pane is refreshed even while end checks are held.
    if (UpdateScore() >= info.tileCount && !EndCheckHeld())
        FinishVictory();
}

void clSolitaire::Pause()
{
    if (paused) {
        ShowTiles();
        if (timer)
            timer->Resume();
        SetStatusText("");
    } else {
        if (timer)
            timer->Pause();
        HideTiles();
        SetStatusText("Game PAUSED - Press <ESC> to resume.");
    }
    // Flipped after both branches have tested the old value, and before UpdateMenus, which passes
    // the new one on to the menus.
    paused = !paused;
    UpdateMenus();
}

void clSolitaire::Options()
{
    RunOptions(false);
}

void clSolitaire::RunOptions(bool autoPlayBox)
{
    if (SolitaireHooks().options)
        SolitaireHooks().options(*this, autoPlayBox);
    UpdateMenus();
}

void clSolitaire::FlipAutoPlay()
{
    gSettings.autoPlay = !gSettings.autoPlay;
    SaveGameSettings();
    UpdateMenus();
}

void clSolitaire::ShowMessage(const char* text)
{
    ShellServices().ShowMessage(text);
}

bool clSolitaire::IsInTileAt(const clPoint& point, double column, double row, double layer, i32 inset) const
{
    if (!tileView)
        return false;
    clTilePiece scratch;
    scratch.present = true;
    scratch.SetPosition(column, row, layer);
    clRect rect;
    if (!tileView->TileRect(scratch, &rect))
        return false;
    // The inset shrinks the rectangle on all four sides, with the right and bottom edges left out.
    // From 100 to 140 with inset 5, 105 is inside and 135 is not.
    return point.h >= rect.left + inset && point.h < rect.right - inset && point.v >= rect.top + inset
        && point.v < rect.bottom - inset;
}

void clSolitaire::AnimateFrom(clTilePiece* tile, double column, double row, double layer, u32 frames)
{
    if (!tileView || !tile)
        return;
    clTilePiece source;
    source.present = true;
    source.SetPosition(column, row, layer);
    // The tile must already have its final place: it is shown there, then given the scratch
    // record's place as origin and moved from it.
    tileView->ShowTile(tile);
    tileView->SetOrigin(&source, false);
    tileView->MoveFromOrigin(tile, frames, 8);
}

void clSolitaire::HideMenuItem(const char* menu, const char* item, bool hidden)
{
    ShellServices().HideMenuItem(menu, item, hidden);
}

void clSolitaire::HideAcceptItem(bool hidden)
{
    clMenu action;
    if (action.Initialize("Action"))
        action.Hide("Accept", hidden);
}

// The two menus are treated differently: the AutoMove action disappears, while the AutoPlay
// preference stays visible but is disabled.
void clSolitaire::HideAutoMoveItems(bool hidden)
{
    clMenu action;
    if (action.Initialize("Action"))
        action.Hide("AutoMove", hidden);
    clMenu preferences;
    if (preferences.Initialize("Preferences"))
        preferences.Enable("AutoPlay", !hidden);
}

void clSolitaire::Statistics()
{
    ShellServices().Statistics(*this);
}

clReportSubject clSolitaire::ReportSubject()
{
    // The report gets plain pointers to the statistics and the view. The game keeps owning both,
    // so the subject must not outlive it, and both are null before Initialize.
    return { .name = SolitaireName(),
        .key = Key(),
        .kind = 0,
        .id = HashString(SolitaireName()),
        .statistics = statistics.get(),
        .fallingTiles = tileView.get() };
}

void clSolitaire::Favorites()
{
    gSettings.favourite = !gSettings.favourite;
    SaveGameSettings();
    UpdateMenus();
}

void clSolitaire::GameSaving()
{
    gSettings.autoSave = !gSettings.autoSave;
    UpdateMenus();
}

void clSolitaire::AutoPlay()
{
    gSettings.autoPlay = !gSettings.autoPlay;
    // Switching autoplay on acts at once on the current position instead of waiting for the next
    // move. The setting is not written here, unlike in FlipAutoPlay; SaveGameSettings stores it
    // later.
    if (gSettings.autoPlay)
        AutoMove();
    UpdateMenus();
}

void clSolitaire::KeyDown(signed char key)
{
    if ((key == 13 || key == 3) && CanAccept())
        Accept();
}

void clSolitaire::Refresh()
{
    {
        // Lasts to the end of the inner block, so a redraw puts the tiles straight into place.
        const clAnimationsOff placedAtOnce;
        BuildBoard();
    }
    if (paused)
        HideTiles();
    UpdateMenus();
}

void clSolitaire::UpdateTitle()
{
    char title[128];
    // snprintf cuts the title to the buffer, so a long player name shortens the text and cannot
    // overrun it.
    std::snprintf(title, sizeof title,
        gSettings.climbMode ? "Tilvora: %s [%s] - Climb Mode" : "Tilvora: %s [%s]", info.name,
        gSettings.player);
    ShellServices().SetWindowTitle(static_cast<const char*>(title));
    char pane[32];
    std::snprintf(pane, sizeof pane, "Game #%u", DealNumber());
    ShellServices().SetPaneText(0u, static_cast<const char*>(pane));
}

void clSolitaire::UpdateMenus()
{
    clSolitaireMenuState state;
    // Fills only the part of the state shared with other games; the solitaire fields are set below
    // and would otherwise keep their defaults.
    static_cast<clGameMenuState&>(state) = GameMenuState(&session->Moves(), session->Snapshot() != nullptr, paused);
    state.accept = CanAccept();
    // The pause is tested first, which also saves the search for a move while the game is paused.
    state.autoMove = !paused && CanAutoMove();
    state.autoPlay = gSettings.autoPlay;
    if (SolitaireHooks().updateMenus)
        SolitaireHooks().updateMenus(state);
}

void clSolitaire::LoadGameSettings()
{
    // The default is set before the load, so a group without a stored value does not take over the
    // setting of the game played before.
    gSettings.autoPlay = true;
    gSettings.LoadGameGroup(info.name, "Deal", [](clPrefKey& group) { group.GetBool("AutoPlay", gSettings.autoPlay); });
}

void clSolitaire::SaveGameSettings()
{
    gSettings.SaveGameGroup(info.name, "Deal", DealNumber(),
        [](clPrefKey& group) { group.SetBool("AutoPlay", gSettings.autoPlay); });
}
