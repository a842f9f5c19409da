// One row of the high-score overview (a game and a kind of online score) and the value of its
// two rank cells.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/clTableRow.h"

class clResultHistory;
class clScore;

class clHighScoreData {
public:
    // The game-table entry's texts (not owned), its kind of score and the row's index.
    void SetGame(const char* newTitle, const char* newKey, u32 newId, u32 newType, u32 newRow);
    // The history's counts and best game; false (nothing more taken) when it has no results.
    bool SetFromHistory(const clResultHistory& history, bool climb);
    // Fills the entry from the row; the row's entry becomes null when a value is refused.
    clScore* MakeScore(clScore* score);

    // "Solitaire", "Guaranteed", "Matching", "Climb Mode"; empty above 3.
    const char* TypeName() const;
    // The best game's time, empty without wins; one shared buffer that the next call overwrites.
    const char* TimeText() const;
    i32 OverallRank() const;
    i32 OverallCount() const;
    i32 BestRank() const;
    i32 BestCount() const;

    const char* title = nullptr;
    const char* key = nullptr;
    u32 type = 0;
    u32 id = 0;
    i32 wins = 0;
    i32 losses = 0;
    i32 score = 0;
    i32 averageTime = 0;
    i32 bestGame = 0;
    i32 bestScore = 0;
    i32 bestTime = 0;
    clScore* entry = nullptr;
    double bestDate = 0;
    u32 row = 0;
    // A layout of the player's own: no online scores, never submitted.
    bool custom = false;
};

// A rank cell: "-" with no count, "[unranked]" for rank 0, else "3rd of 100". Ranked cells sort
// first (by rank, then the larger count first), then unranked ones, then "-".
class KWBHighScoreRank : public clOrderedCell {
public:
    KWBHighScoreRank(i32 rank, i32 count);

    i32 rank() const { return rank_; }
    // An invalid pair (a negative value, a rank above its count) counts as no count.
    i32 count() const;

    int Compare(const clOrderedCell& other) const override;
    QString Text() const override;

private:
    i32 rank_ = 0;
    i32 count_ = 0;
};
