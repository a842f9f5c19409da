/*
 * Runs the deal commands through callbacks that the game supplies. New, Select, Next and Previous
 * go through Choose, which deals only after Resign has let the current game go; Restart and the
 * file commands do not. Saving, resuming and deleting the autosave build its name from the same
 * key and climbMode, so they reach the same file.
 */
#include "framework/clDealCommands.h"

#include "framework/clDealNumber.h"
#include "framework/clSavedGame.h"
#include "framework/clTimer.h"
#include "library/core/clDataFile.h"

#include <string>

namespace {

const char* const kResignQuestion = "Do you want to resign the current game?";
const char* const kRestartQuestion = "Are you sure that you want to restart this game?";

} // namespace

bool clDealCommands::Resign() const
{
    if (!inProgress())
        return true;
    // With prompt on, a missing ask counts as a refusal and the game stays.
    if (prompt && !(ask && ask(kResignQuestion)))
        return false;
    abandon();
    return true;
}

void clDealCommands::Choose(const std::function<u32()>& number) const
{
    // The number is taken only after Resign agrees, so a refused question draws no deal.
    if (Resign())
        deal(number());
}

void clDealCommands::New() const
{
    if (ready)
        Choose(draw);
}

void clDealCommands::Select() const
{
    u32 chosen = number;
    // A number the sheet answers outside the deals is not dealt.
    if (ready && selectDeal && selectDeal(&chosen) && IsDealNumber(chosen))
        Choose([chosen] { return chosen; });
}

void clDealCommands::Next() const
{
    if (!ready)
        return;
    if (climbMode && started)
        *started = true;
    Choose([this] { return next(number); });
}

void clDealCommands::Previous() const
{
    if (ready)
        Choose([this] { return PreviousDealNumber(number); });
}

void clDealCommands::Restart() const
{
    if (!ready || (restartAsks && confirm && !(ask && ask(kRestartQuestion))))
        return;
    DeleteAutosave();
    if (timer && pauseBeforeRestart)
        timer->Pause();
    // Read before dealAgain, which may change the clock: a climb game at 900 tenths is set back to
    // 900 below.
    const i32 tenths = timer ? timer->tenths : 0;
    dealAgain();
    if (started)
        *started = true;
    if (climbMode && timer)
        timer->tenths = tenths;
}

void clDealCommands::Open() const
{
    if (!ready)
        return;
    char path[1024] = "";
    if (chooseOpenFile && chooseOpenFile(path, u32(sizeof path)))
        open(path);
    // Runs even when the panel is cancelled or open fails, unlike OpenFile, which resumes only on
    // success.
    resume();
}

void clDealCommands::OpenFile(const char* path) const
{
    if (ready && path && open(path))
        resume();
}

void clDealCommands::EndDeal() const
{
    if (forget)
        forget();
    if (started)
        *started = false;
    DeleteAutosave();
}

void clDealCommands::LeaveForList() const
{
    if (store)
        store(next(number));
    if (timer)
        timer->tenths = 0;
    if (closeWindow)
        closeWindow();
}

void clDealCommands::SaveAutosave() const
{
    if (Saving() && !(write && write(AutosaveFileName(key, climbMode).c_str())) && say)
        say(kAutosaveFailedText);
}

void clDealCommands::DeleteAutosave() const
{
    // Nothing happens when there is none.
    clDataFile::Delete(AutosaveFileName(key, climbMode).c_str(), player);
}

void clDealCommands::ResumeOrDeal(bool haveNumber, const std::function<void()>& startClimb) const
{
    const std::string file = AutosaveFileName(key, climbMode);
    // Tested left to right: load is tried only on an existing file, and a failed load falls
    // through to the deals below.
    if (Saving() && clDataFile::Exists(file.c_str(), player) && load && load(file.c_str()))
        resume();
    else if (haveNumber)
        dealAgain();
    else if (climbMode)
        startClimb();
    else
        New();
}

bool IsClimbLevelOpen(u32 climbGamesPlayed, u32 number)
{
    // With 4 climb games played, level 5 is open and level 4 is not.
    return climbGamesPlayed != number;
}
