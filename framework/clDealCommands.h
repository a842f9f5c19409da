// The deal commands every family shares. New, Select, Next and Previous leave a game in progress
// by one resign rule and then deal the chosen number; Restart asks first and keeps a climb game's
// time. The family says how a game counts as in progress, how a question is asked, how the game
// left is recorded and how a number is dealt.
#pragma once

#include "library/core/clTypes.h"

#include <functional>

class clTimer;

struct clDealCommands {
    std::function<bool()> inProgress;
    // A yes-or-no question on the play window; without it the answer is No.
    std::function<bool(const char* question)> ask;
    // Records the game in progress as left.
    std::function<void()> abandon;
    // Sets the deal number (and what goes with it) and deals.
    std::function<void(u32 number)> deal;

    // The resign rule: a game in progress is recorded as left, after the question when "prompt"
    // is on; false when the player keeps the game.
    bool Resign(bool prompt) const;
    // Resigns, then deals the number, which is taken only once the game is left (New draws it,
    // Previous steps from the current one).
    void Choose(bool prompt, const std::function<u32()>& number) const;
    // As Choose; in climb mode the current game is always left and recorded: it counts as started.
    void Next(bool prompt, bool climbMode, bool& started, const std::function<u32()>& number) const;
    // Whether Restart goes on: the question when "confirm" is on.
    bool ConfirmRestart(bool confirm) const;
};

// Deals the same number again as Restart does: the game counts as started, and a climb game keeps
// the time it had. With pauseFirst the clock is paused before its time is read.
void RestartDeal(
    clTimer* timer, bool pauseFirst, bool climbMode, bool& started, const std::function<void()>& deal);
