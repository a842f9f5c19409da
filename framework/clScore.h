// Score submission: one entry per game and kind of play, the list sent in one request to the
// high-score server, and the ranks read back from its reply.
#pragma once

#include "library/core/clHttpRequest.h"
#include "library/core/clTypes.h"

#include <functional>
#include <string>

// The user agent and first field of every submission.
constexpr const char* kScoreAgent = "VOZK 2.8M";

// "Solitaire", "Guaranteed", "Matching", "Climb Mode" for types 0 to 3; null beyond.
const char* ScoreTypeName(u32 type);

class clScore {
public:
    // Stored numbers, never reused.
    enum : u32 {
        kSolitaire = 0,
        kGuaranteed = 1,
        kMatching = 2,
        kClimbMode = 3,
    };

    clScore() = default;
    ~clScore() { next = nullptr; }
    clScore(const clScore&) = delete;
    clScore& operator=(const clScore&) = delete;

    bool SetGame(const char* newKey, u32 newType, u32 newId);
    // False, with nothing stored, when any value is negative.
    bool SetCounts(i32 newWins, i32 newLosses, i32 newScore, i32 newTime);
    // False, with nothing stored, when score or time is negative.
    bool SetBest(u32 number, i32 newBestScore, i32 newBestTime);
    // Stored only when 0 <= rank <= count and count >= 1; a rank of 0 is unranked.
    void SetOverallRank(i32 rank, i32 count);
    void SetBestRank(i32 rank, i32 count);

    // "key,type,wins,losses,score,time,best number,best score,best time,id\r\n", the key
    // reduced to its lower-cased ASCII letters and digits.
    bool FormatLine(char* buffer, u32 size) const;

    std::string key;
    u32 type = 0;
    u32 id = 0;
    i32 wins = 0;
    i32 losses = 0;
    i32 score = 0;
    i32 time = 0;
    u32 bestNumber = 0;
    i32 bestScore = 0;
    i32 bestTime = 0;
    i32 overallRank = 0;
    i32 overallCount = 0;
    i32 bestRank = 0;
    i32 bestCount = 0;
    clScore* next = nullptr; // not owned
};

// A list of entries owned by whoever built them: the list frees nothing, so a failed
// submission can be sent again with the same list.
class clScoreList {
public:
    clScoreList() = default;
    ~clScoreList() { Clear(); }
    clScoreList(const clScoreList&) = delete;
    clScoreList& operator=(const clScoreList&) = delete;

    bool Append(clScore* score);
    void Clear();

    // The request body: the agent, the player's three texts escaped, then one line per entry;
    // presets every entry's ranks to 0 of 1.
    std::string BuildRequest(const char* name, const char* location, const char* email);
    // Reads the reply's rank lines into the entries.
    bool ReadReply(const char* body, u64 length);

    clScore* head = nullptr;
    clScore* tail = nullptr;
    u32 count = 0;
};

// One submission of a list to the submission address, awaited without holding the event loop:
// the request runs on a worker thread, and the ranks are read back into the entries on the
// main thread when the reply comes. finished then gets true only when every entry got its rank
// line (the list is then emptied); otherwise the list is kept, with the ranks read so far.
// Cancel, or destroying the submission, abandons the request: no rank is written after it and
// finished is not called. The list and its entries must outlive the submission.
class clScoreSubmission {
public:
    using Finished = std::function<void(bool submitted)>;

    // False, with nothing sent and finished never called, when any text is null, the list is
    // empty or another submission is awaited. Presets every entry's ranks to 0 of 1.
    bool Start(
        clScoreList& list, const char* name, const char* location, const char* email, Finished finished);
    void Cancel() { fRequest.Cancel(); }
    bool IsRunning() const { return fRequest.IsRunning(); }

    // The "timeout" setting as the client's wait: below 1 second 1, above the client's
    // longest wait that wait.
    static u32 Timeout(i32 setting);

private:
    clHttpRequest fRequest;
};
