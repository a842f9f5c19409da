#include "framework/clDealGame.h"

#include "framework/clAudio.h"
#include "framework/clDealNumber.h"
#include "framework/clDisplay.h"
#include "framework/clResult.h"
#include "framework/clScopedFlag.h"
#include "framework/clSprite.h"
#include "framework/clTimer.h"
#include "library/core/clDataFile.h"

#include <cerrno>
#include <string>
#include <strings.h>

namespace {

const char* const kResignQuestion = "Do you want to resign the current game?";
const char* const kRestartQuestion = "Are you sure that you want to restart this game?";

} // namespace

bool clDealGame::Resign()
{
    if (!IsUnderWay())
        return true;
    // An end dialog's deal buttons leave a deal that is over: they never ask.
    if (DealSettings().prompt && !fEndDialogOpen && !ShellServices().Ask(kResignQuestion))
        return false;
    AbandonDeal();
    return true;
}

template <class Number> void clDealGame::Choose(Number number)
{
    if (Resign())
        DealChosen(number());
}

void clDealGame::New()
{
    if (HasHistory())
        Choose([this] { return DrawDeal(); });
}

void clDealGame::Select()
{
    u32 chosen = DealSettings().number;
    // A number the sheet answers outside the deals is not dealt.
    if (HasHistory() && ShellServices().ChooseDeal(&chosen) && IsDealNumber(chosen))
        Choose([chosen] { return chosen; });
}

void clDealGame::Next()
{
    if (!HasHistory())
        return;
    const clDealSettings settings = DealSettings();
    if (settings.climbMode)
        started = true;
    Choose([settings] { return NextDealNumber(settings.number); });
}

void clDealGame::Previous()
{
    const u32 number = DealSettings().number;
    if (HasHistory())
        Choose([number] { return PreviousDealNumber(number); });
}

void clDealGame::Restart()
{
    // A deal that is over (an end dialog's Restart included) restarts without the question.
    const bool over = IsDealOver() || fEndDialogOpen;
    if (!HasHistory() || (!over && DealSettings().confirm && !ShellServices().Ask(kRestartQuestion)))
        return;
    DeleteAutosave();
    clTimer* clock = DealClock();
    if (clock)
        clock->Pause();
    const i32 tenths = clock ? clock->tenths : 0;
    const clDealSettings settings = DealSettings();
    // A climb deals the level after the last result: a level that has its result is left.
    const bool keepsTime = settings.climbMode && IsClimbLevelOpen(ClimbLevelsPlayed(), settings.number);
    DealAgain();
    started = true;
    if (keepsTime && clock)
        clock->tenths = tenths;
}

void clDealGame::Open()
{
    if (!HasHistory())
        return;
    char path[1024] = "";
    if (ShellServices().ChooseOpenFile(path, u32(sizeof path)))
        ReadSavedGame(path, clLoadFor::kOpenOver);
    ShowResumed();
}

void clDealGame::OpenFile(const char* path)
{
    if (HasHistory() && path && ReadSavedGame(path, clLoadFor::kOpenOver))
        ShowResumed();
}

void clDealGame::OpenCheckedFile(const char* path, clCheckedFile& checked)
{
    if (HasHistory() && path && ReadSavedGame(path, clLoadFor::kOpenOver, &checked))
        ShowResumed();
}

void clDealGame::SelectPlayer(const char* player)
{
    if (!player || !HasHistory())
        return;
    // An untouched deal leaves no autosave behind: the new player's start does not resume it.
    if (IsTouched())
        SaveAutosave();
    SwitchPlayerSettings(player);
    // Nothing of the old player's deal is left to resign or to resume.
    ForgetDeal();
    started = false;
    ResumeOrDeal();
    AfterPlayerSwitch();
}

void clDealGame::EndDeal()
{
    ForgetDeal();
    started = false;
    DeleteAutosave();
}

void clDealGame::FinishVictory()
{
    clTimer* clock = DealClock();
    if (clock)
        clock->Pause();
    BeforeDealEnd();
    // A won game opened again: its end is shown, and nothing is recorded twice.
    if (resumingSaved) {
        EndDeal();
        AfterDealEnd();
        return;
    }
    if (!clock || clock->tenths == 0)
        return;
    // A climb level records one result: a second line would reset the climb at the next start.
    const clDealSettings settings = DealSettings();
    if (settings.climbMode && !IsClimbLevelOpen(ClimbLevelsPlayed(), settings.number)) {
        EndDeal();
        AfterDealEnd();
        return;
    }
    clResult result;
    const char* title = WonResult(&result);
    Record(result);
    FinishAnimations();
    ShowDealEnd();
    EndDeal();
    AfterDealEnd();
    RunEndDialog(title);
}

void clDealGame::FinishLoss(bool resigned, bool showDialog)
{
    const clDealSettings settings = DealSettings();
    const bool record
        = settings.climbMode ? IsClimbLevelOpen(ClimbLevelsPlayed(), settings.number) : HasMoves();
    if (record) {
        if (clTimer* clock = DealClock())
            clock->Pause();
        clResult result;
        LostResult(&result, resigned);
        Record(result);
    }
    EndDeal();
    if (!record || !showDialog)
        return;
    BeforeDealEnd();
    FinishAnimations();
    ShowDealEnd();
    AfterDealEnd();
    RunEndDialog("Loss");
}

void clDealGame::PlayEndSound(const clResult& result)
{
    if (result.result == clResult::kWin)
        gAudio.PlayVictory();
    else if (result.result == clResult::kComplete)
        gAudio.PlayComplete();
    else
        gAudio.PlayLoss();
}

void clDealGame::Record(clResult& result)
{
    PlayEndSound(result);
    RecordResult(result);
}

void clDealGame::LeaveForList()
{
    StoreDealNumber(NextDealNumber(DealSettings().number));
    if (clTimer* clock = DealClock())
        clock->tenths = 0;
    ShellServices().CloseGameWindow();
}

bool clDealGame::Saving() const
{
    const clDealSettings settings = DealSettings();
    return settings.autoSave || settings.climbMode;
}

bool clDealGame::IsTouched() const
{
    return started || HasMoves() || DealSettings().climbMode;
}

std::optional<clDealGame::Autosaved> clDealGame::CurrentAutosave(const std::string& file) const
{
    const std::optional<clHistoryStamp> histories = HistoryStamp();
    if (!histories)
        return std::nullopt;
    const clDealSettings settings = DealSettings();
    return Autosaved { file, settings.player ? settings.player : "", settings.number, *histories };
}

void clDealGame::SaveAutosave()
{
    if (!HasHistory() || !Saving())
        return;
    const clDealSettings settings = DealSettings();
    const std::string file = AutosaveFileName(GameKey(), settings.climbMode);
    // A game with no step taken since its autosave was read or written keeps that file: a long
    // history is not written again for nothing.
    const std::optional<Autosaved> now = CurrentAutosave(file);
    if (now && now == fAutosaved && clDataFile::Exists(file.c_str(), settings.player))
        return;
    fAutosaved.reset();
    if (!WriteGame(file.c_str())) {
        const int error = errno;
        char path[1024] = "";
        clDataFile::ResolvePath(path, sizeof path, file.c_str(), settings.player);
        ShellServices().ShowMessage(SaveFailedText(kAutosaveFailedText, path, error).c_str());
        return;
    }
    fAutosaved = now;
}

void clDealGame::DeleteAutosave()
{
    // Nothing happens when there is none.
    const clDealSettings settings = DealSettings();
    fAutosaved.reset();
    clDataFile::Delete(AutosaveFileName(GameKey(), settings.climbMode).c_str(), settings.player);
}

void clDealGame::ResumeOrDeal()
{
    const clScopedFlag starting(atStart, true);
    const clDealSettings settings = DealSettings();
    const std::string file = AutosaveFileName(GameKey(), settings.climbMode);
    if (Saving() && clDataFile::Exists(file.c_str(), settings.player) && ReadSavedGame(file.c_str())) {
        // Taken before the game shows it: a resume that changes the history has it written again.
        fAutosaved = CurrentAutosave(file);
        ShowResumed();
    }
    else if (IsDealNumber(settings.number))
        DealAgain();
    else if (settings.climbMode)
        StartClimb();
    else
        New();
}

bool clDealGame::ReadSavedGame(const char* path, clLoadFor purpose, clCheckedFile* checked)
{
    refusal = nullptr;
    if (!path || !HasHistory())
        return false;
    clMoveList steps;
    clSavedGame record;
    std::unique_ptr<clMoveList> snapshot;
    bool read = true;
    const bool taken = checked && checked->Holds(path, GameName());
    if (taken) {
        record.SetName(checked->name.c_str());
        record.number = checked->number;
        record.time = checked->time;
        record.winnable = checked->winnable;
        steps = std::move(checked->moves);
        snapshot = std::move(checked->snapshot);
    } else {
        record.SetGame(GameName(), SavedGameSizes());
        record.moves = &steps;
        read = record.Load(path);
        snapshot = record.Detach();
    }
    if (!read) {
        refusal = purpose == clLoadFor::kResume ? kAutosaveUnreadableText : kSavedGameUnreadableText;
        ShellServices().ShowMessage(refusal);
        return false;
    }
    if (::strcasecmp(record.Name(), GameName()) != 0) {
        ShellServices().RequestLaunch(record.Name(), path);
        return false;
    }
    // A number that is no deal could never be dealt again as it was played.
    const bool replayed = IsDealNumber(record.number)
        && ((taken && AdoptChecked(record, *checked)) || ReplaySaved(record, steps, snapshot));
    if (checked)
        checked->Forget();
    if (!replayed) {
        RestorePosition();
        if (!refusal)
            refusal = IsDealNumber(record.number) ? kSavedGameRefusedText : kSavedGameNoDealText;
        ShellServices().ShowMessage(refusal);
        return false;
    }
    if (purpose == clLoadFor::kOpenOver) {
        PrepareResignForFile();
        if (!Resign()) {
            RestorePosition();
            return false;
        }
    }
    TakeSaved(record, steps, std::move(snapshot));
    if (clTimer* clock = DealClock())
        clock->tenths = i32(record.time < u32(kClockLimit) ? record.time : u32(kClockLimit));
    return true;
}

void clDealGame::RunEndDialog(const char* title)
{
    u32 number = DealSettings().number;
    clGameChoices::Choice choice = clGameChoices::kClosed;
    {
        const clScopedFlag open(fEndDialogOpen, true);
        choice = ShowEndDialog(title, &number);
    }
    RunDealChoice(choice, number);
}

bool clDealGame::GiveUp()
{
    // A game not yet built has nothing in progress.
    return !HasHistory() || Resign();
}

clGameChoices::Choice clDealGame::ShowEndDialog(const char* title, u32* number)
{
    return ShellServices().EndDialog(*this, title, number);
}

void clDealGame::RestartClimb()
{
    if (!HasHistory())
        return;
    if (IsUnderWay())
        AbandonDeal();
    EndDeal();
    StartClimb();
}

void clDealGame::RunDealChoice(clGameChoices::Choice choice, u32 number)
{
    const clScopedFlag open(fEndDialogOpen, true);
    switch (choice) {
    case clGameChoices::kNew:
        New();
        break;
    case clGameChoices::kNext:
        Next();
        break;
    case clGameChoices::kPrevious:
        Previous();
        break;
    case clGameChoices::kRestart:
        Restart();
        break;
    case clGameChoices::kPlayNumber:
        if (IsDealNumber(number))
            DealChosen(number);
        break;
    case clGameChoices::kHandled:
        break;
    default:
        LeaveForList();
        break;
    }
}

void clDealGame::ShowStuck(bool shuffleAllowed, bool fromHere)
{
    // Not before the board is on the screen: the sheet hangs from the play window.
    if (EndCheckHeld())
        return;
    clTimer* clock = DealClock();
    if (clock)
        clock->Pause();
    gAudio.PlayStuck();
    SetStuck(true);
    // Over a window only just shown (the first game of a run) the field may not have its size
    // yet: it takes it, then the board is drawn, before the sheet covers the event loop.
    gDisplay.UpdateSize();
    DrawBoard();
    const bool shuffle = shuffleAllowed && !DealSettings().climbMode;
    const clGameChoices::Choice choice = ShowStuckSheet(shuffle, fromHere);
    const bool goesOn = choice == clGameChoices::kUndo || choice == clGameChoices::kRestart
        || (choice == clGameChoices::kShuffle && shuffle) || choice == clGameChoices::kHandled;
    if (!goesOn) {
        FinishLoss(true, true);
        return;
    }
    // The deal is over: it restarts without the question.
    if (choice == clGameChoices::kRestart) {
        Restart();
        return;
    }
    if (clock)
        clock->Resume();
    SetStuck(false);
    if (choice == clGameChoices::kUndo)
        Undo();
    else if (choice == clGameChoices::kShuffle)
        Shuffle();
}

void clDealGame::HoldEndChecks()
{
    fHoldEndChecks = true;
    fEndCheckWaits = false;
}

void clDealGame::ShowBoardAndCheck()
{
    const bool waits = fHoldEndChecks && fEndCheckWaits;
    fHoldEndChecks = false;
    fEndCheckWaits = false;
    if (!waits)
        return;
    const clScopedFlag resuming(resumingSaved, fWaitingCheckResumes);
    // A game still starting is not yet the current one (the list, or none, still is), and the
    // sheets' and dialogs' buttons act on the current game: it is this one for the check.
    clGame* const current = gCurrentGame;
    gCurrentGame = this;
    CheckDealEnd();
    if (gCurrentGame == this)
        gCurrentGame = current;
}

bool clDealGame::EndCheckHeld()
{
    if (!fHoldEndChecks)
        return false;
    fEndCheckWaits = true;
    fWaitingCheckResumes = resumingSaved;
    return true;
}
