// One deal in play over a family's rules: its number, the history with its snapshot, and the
// commands that change them. The game class calls these, then draws and sounds what they
// answer; nothing here needs a window.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clSavedGame.h"
#include "games/solitaire/common/clSolitaireRules.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class clSolitaireSession {
public:
    using Factory = std::unique_ptr<clSolitaireRules> (*)();

    explicit clSolitaireSession(Factory make);

    clSolitaireRules& Rules() { return *rules; }
    const clSolitaireRules& Rules() const { return *rules; }
    u32 Number() const { return number; }
    clMoveList& Moves() { return moves; }
    const clMoveList& Moves() const { return moves; }
    const clMoveList* Snapshot() const { return snapshot.get(); }

    // A fresh deal: the history and the snapshot go.
    void StartDeal(u32 newNumber);
    // The history and the snapshot go; the position stays (a won deal stays on screen).
    void ForgetHistory();
    // The position of the history at its cursor, dealt again.
    void Replay();
    bool IsWon() const { return rules->Score() >= rules->Info().tileCount; }

    // A player's step: refused unless legal; pushed (a step equal to the next of the redo tail
    // keeps the tail) and applied.
    bool Play(const clMoveStep& step);
    // The step taken back or played again; null at either end of the history.
    const clMoveStep* Undo();
    const clMoveStep* Redo();
    // Finds a hint and plays it; false when there is none.
    bool Hint(clMoveStep* step);
    // Plays automatic moves until there is none; the steps played, in order.
    std::vector<clMoveStep> AutoMoves();

    void TakeSnapshot();
    // The snapshot's history and position; the snapshot stays. False without one.
    bool BackToSnapshot();

    // kKept: the file was sound, but the game in play was not given up for it.
    enum class LoadResult { kLoaded, kUnreadable, kOtherGame, kRefused, kKept };
    struct Loaded {
        LoadResult result = LoadResult::kUnreadable;
        std::string name; // the game the file belongs to
        u32 time = 0; // the clock in tenths
        u32 refusedStep = 0; // 0: the deal number itself
        u32 tailCut = 0; // redo steps dropped because they do not replay
    };
    // The file is read and verified on a scratch position; only a sound file of this game
    // replaces the deal, the history and the snapshot, and only once giveUp (when given) has
    // let the game in play go. Anything else leaves the game as it was.
    Loaded Load(const char* path, const std::function<bool()>& giveUp = {});
    // The steps of a file replayed on a scratch position of its deal, which waits for Take; a
    // snapshot that does not replay is dropped.
    clVerifyResult Check(u32 fileNumber, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot);
    // The checked position takes the live one's place, with its deal, history and snapshot; the
    // history is not replayed again.
    void Take(u32 fileNumber, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot);
    void DropChecked() { checked.reset(); }
    // The position another session of the same rules checked (a file checked before the game
    // started) taken as this one's check, for Take; false when that session holds none.
    bool AdoptChecked(clSolitaireSession& scratch);
    // What a history read from a file may hold: the reader's own bounds are wide, and IsLegal
    // judges every step and names the one it refuses. Only the form is the family's: every
    // solitaire step moves one tile between two places.
    static clGameSizes Sizes();
    bool Save(const char* path, u32 time);

private:
    Factory make;
    std::unique_ptr<clSolitaireRules> rules;
    // The scratch position Check left for Take.
    std::unique_ptr<clSolitaireRules> checked;
    u32 number = 0;
    clMoveList moves;
    std::unique_ptr<clMoveList> snapshot;
};
