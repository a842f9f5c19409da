// The deal session every game family shares: New, Select, Next and Previous leave a game in
// progress by one resign rule and then deal the chosen number; Restart asks first and keeps a climb
// game's time; the autosave is written, read back and deleted by one rule; a start resumes the
// autosave or deals. The family says how a game counts as in progress, how a question is asked,
// how the game left is recorded, how a number is dealt and how the game is written and read.
#pragma once

#include "library/core/clTypes.h"

#include <functional>

class clTimer;

struct clDealCommands {
    // The player's settings, read when the commands are built.
    bool prompt = false; // ask before a game in progress is left
    bool confirm = false; // ask before Restart
    bool climbMode = false;
    bool autoSave = false;
    const char* player = "";
    // The game's key, which names its autosave files.
    const char* key = "";

    // Whether the game has its history yet: before, the commands do nothing.
    bool ready = true;
    // The deal on screen.
    u32 number = 0;
    // Restart asks first (a finished game restarts without the question); the clock is paused
    // before its time is read.
    bool restartAsks = true;
    bool pauseBeforeRestart = false;
    // The game's clock and its started mark (a game counts as started once it is dealt again).
    clTimer* timer = nullptr;
    bool* started = nullptr;

    std::function<bool()> inProgress;
    // A yes-or-no question on the play window; without it the answer is No.
    std::function<bool(const char* question)> ask;
    // Records the game in progress as left.
    std::function<void()> abandon;
    // Forgets the deal's history and snapshot (EndDeal does the rest).
    std::function<void()> forget;
    // Sets the deal number (and what goes with it) and deals.
    std::function<void(u32 number)> deal;
    // Deals the deal on screen again from its start.
    std::function<void()> dealAgain;
    // New's random deal; the deal after a number, for Next.
    std::function<u32()> draw;
    std::function<u32(u32 number)> next;
    // The select-a-deal sheet, preset with the number; false when the player cancels.
    std::function<bool(u32* number)> selectDeal;
    // The open panel's path; false when the player cancels.
    std::function<bool(char* path, u32 size)> chooseOpenFile;
    // Reads a saved game over the one on screen (the New question first); shows a game read and
    // goes on with it.
    std::function<bool(const char* path)> open;
    std::function<void()> resume;
    // Writes the game to a file; reads a file back and verifies it. The autosave goes through them.
    std::function<bool(const char* path)> write;
    std::function<bool(const char* path)> load;
    // Tells the player something on the play window.
    std::function<void(const char* text)> say;
    // Keeps a deal number for the next start without dealing it; closes the play window for the
    // game list.
    std::function<void(u32 number)> store;
    std::function<void()> closeWindow;

    // The resign rule: a game in progress is recorded as left, after the question when "prompt"
    // is on; false when the player keeps the game.
    bool Resign() const;
    // Resigns, then deals the number, which is taken only once the game is left (New draws it,
    // Previous steps from the current one).
    void Choose(const std::function<u32()>& number) const;
    void New() const;
    void Select() const;
    // As Choose; in climb mode the current game is always left and recorded: it counts as started.
    void Next() const;
    void Previous() const;
    // Deals the same number again, after the question when it asks and "confirm" is on: the
    // autosave goes, the game counts as started, and a climb game keeps the time it had.
    void Restart() const;
    // Open… and a file handed over: the file replaces the game as New would; after the panel the
    // game on screen goes on.
    void Open() const;
    void OpenFile(const char* path) const;

    // A deal won or left: its history forgotten, no longer started, its autosave gone.
    void EndDeal() const;
    // OK or Cancel on the dialog of a finished game: back to the list with the next deal stored
    // and the clock at zero.
    void LeaveForList() const;

    // Whether the game is kept for next time: the Game Saving setting, and always in climb mode.
    bool Saving() const { return autoSave || climbMode; }
    // Writes the autosave when saving is on; a file that could not be written is told (the old
    // one stands), so the player does not believe the game kept.
    void SaveAutosave() const;
    void DeleteAutosave() const;
    // At a start: the autosave is resumed when saving is on and it reads back and verifies, else
    // the stored deal is dealt (haveNumber), else a climb starts at its first level, else New.
    void ResumeOrDeal(bool haveNumber, const std::function<void()>& startClimb) const;
};

// In climb mode a level without a result yet counts as lost even without a move: the climb games
// played so far are not the level's number.
bool IsClimbLevelOpen(u32 climbGamesPlayed, u32 number);
