#include "framework/clDealCommands.h"

#include "framework/clTimer.h"

namespace {

const char* const kResignQuestion = "Do you want to resign the current game?";
const char* const kRestartQuestion = "Are you sure that you want to restart this game?";

} // namespace

bool clDealCommands::Resign(bool prompt) const
{
    if (!inProgress())
        return true;
    if (prompt && !(ask && ask(kResignQuestion)))
        return false;
    abandon();
    return true;
}

void clDealCommands::Choose(bool prompt, const std::function<u32()>& number) const
{
    if (Resign(prompt))
        deal(number());
}

void clDealCommands::Next(
    bool prompt, bool climbMode, bool& started, const std::function<u32()>& number) const
{
    if (climbMode)
        started = true;
    Choose(prompt, number);
}

bool clDealCommands::ConfirmRestart(bool confirm) const
{
    return !confirm || (ask && ask(kRestartQuestion));
}

void RestartDeal(
    clTimer* timer, bool pauseFirst, bool climbMode, bool& started, const std::function<void()>& deal)
{
    if (timer && pauseFirst)
        timer->Pause();
    const i32 tenths = timer ? timer->tenths : 0;
    deal();
    started = true;
    if (climbMode && timer)
        timer->tenths = tenths;
}
