// A game in progress on disk: its name, deal number, clock and move history, with the snapshot.
#pragma once

#include "framework/clMoveList.h"
#include "library/core/clTypes.h"

#include <limits>
#include <memory>
#include <string>

// Bits of clGameSizes::forms: the forms of step a game's history holds.
enum : u32 {
    kPairSteps = 1u << clMoveStep::kTagPair,
    kCompoundSteps = 1u << clMoveStep::kTagCompound,
    kMarkerSteps = 1u << clMoveStep::kTagMarker,
    kFromOnlySteps = 1u << clMoveStep::kTagFromOnly,
    kAllSteps = kPairSteps | kCompoundSteps | kMarkerSteps | kFromOnlySteps,
};

// What a game can hold: steps read from a file are checked against it before anything uses them.
struct clGameSizes {
    u32 tiles = kMaxStepTile; // tile numbers stay below this
    u32 places = std::numeric_limits<u32>::max(); // numbers of a place stay below this
    double extent = 4096; // free positions lie in [0, extent]
    u32 forms = kAllSteps; // a step of another form is refused
    // The most pair steps one history holds: where a pair takes two tiles away for good, a line
    // of play has no more pairs than half the tiles, however often it was undone and redone.
    u32 pairs = std::numeric_limits<u32>::max();
    // The same for the other forms where a step takes tiles out of play for good: a from-only step
    // that takes a group of at least two tiles away, a compound step that lays a stone that stays.
    // Shuffle markers and the moves of the solitaire games may repeat without end: no bound.
    u32 fromOnly = std::numeric_limits<u32>::max();
    u32 compound = std::numeric_limits<u32>::max();
};

// How a saved game comes into the game: its own autosave resumed at a start, or a file opened
// over the game in play (Open, a file handed over). Over a game in progress the file takes the
// game's place only once it has been read and checked, and only after that game was given up
// as New gives it up: the same question, the same recorded loss, the same autosave removed.
enum class clLoadFor { kResume, kOpenOver };

// What a saved game's header holds beside its histories' lengths and cursor.
struct clSavedGameHeader {
    const char* name = nullptr; // at most 64 characters kept; null gives an empty name
    u32 number = 0;
    u32 time = 0;
    bool winnable = true;
};

// The one writer of saved games: the header, the steps of `moves` oldest first, then the
// snapshot when there is one. The histories are only read, their cursors never moved. Written to
// a new file that then replaces the old one: a failed save leaves the old file as it was and
// answers false.
bool WriteSavedGame(const char* path, const clSavedGameHeader& header, const clMoveList& moves,
    const clMoveList* snapshot = nullptr);

// What is wrong with a file offered as a saved game.
enum class clSavedGameFault { kNone, kMissing, kNotAFile, kUnreadable, kDamaged, kNoName };

// A saved game read from disk into the lists attached to it; WriteSavedGame writes one.
class clSavedGame {
public:
    static constexpr u32 kNameSize = 64;
    static constexpr u32 kHeaderSize = 92;
    static constexpr u32 kOldHeaderSize = 84;
    static constexpr u32 kMagic = 0x564F5A4B; // "VOZK"
    static constexpr u32 kVersion = 1;
    static constexpr u32 kSnapshotTag = 1;
    static constexpr u32 kSnapshotLength = 16; // what writers store, whatever the chunk's size

    clSavedGame() = default;
    clSavedGame(const clSavedGame&) = delete;
    clSavedGame& operator=(const clSavedGame&) = delete;

    // At most 64 characters; a null name gives an empty one.
    void SetName(const char* newName);
    void GetName(char* buffer, u32 size) const;
    const char* Name() const { return name; }

    // Forgets both list pointers and hands the caller the snapshot list that Load created (null
    // when it created none). The record never frees a list the caller attached; a created list is
    // the caller's once Detach returns it, and is freed with the record only when nobody took it.
    [[nodiscard]] std::unique_ptr<clMoveList> Detach()
    {
        moves = nullptr;
        snapshot = nullptr;
        return std::move(createdSnapshot);
    }

    // The whole file is read and checked against the sizes first; only a sound file changes the
    // record and the lists. Without an attached snapshot list, one is created when the file has a
    // snapshot: snapshot then points to it, and Detach hands it to the caller. Only a regular
    // file is read, and a record that names no game is refused.
    bool Load(const char* path);
    // Load, telling why a file is refused.
    clSavedGameFault Read(const char* path);
    // The same checks as Read, holding no step: only the name is set, and only for a sound file.
    clSavedGameFault Check(const char* path);
    void SetSizes(const clGameSizes& newSizes) { sizes = newSizes; }
    // A file that names this game (in any case) is held to its sizes; one that names another game
    // is only checked with the widest sizes and gives the record its name and nothing else, to be
    // handed to that game, which reads it by its own rules.
    void SetGame(const char* ownName, const clGameSizes& ownSizes)
    {
        own = ownName ? ownName : "";
        sizes = ownSizes;
    }

    char name[kNameSize + 1] = {};
    u32 number = 0;
    u32 time = 0;
    bool winnable = true;
    clMoveList* moves = nullptr;
    clMoveList* snapshot = nullptr;

private:
    clSavedGameFault ReadFile(const char* path, bool keep);

    clGameSizes sizes;
    std::string own; // empty: every file is held to the sizes
    std::unique_ptr<clMoveList> createdSnapshot;
};

// Bare file names resolve into the current player's folder; the settings layer names the player
// at start-up. Without a source, bare names are refused.
void SetSavedGamePlayerSource(const char* (*playerName)());

// "<key>.vozk", in climb mode "<key>.vozkc": the automatic save of a game. The key may be a layout
// title, so it goes through the safe-name gate.
std::string AutosaveFileName(const char* key, bool climb);

// Reads only the game name of a saved game (false for a file shorter than its header, for one that
// is not a regular file and for an empty name).
bool ReadSavedGameName(const char* path, char* buffer, u32 size);

// The whole file read as a saved game, its steps held to the widest sizes, and the name of its
// game: a file handed over passes this before the game in play is let go. The name is set only
// for a sound file.
clSavedGameFault CheckSavedGame(const char* path, std::string* gameName);
// The sentence that tells the player why such a file is refused; empty for kNone.
const char* SavedGameFaultText(clSavedGameFault fault);
// The same, naming what stands at the path when it is not a file ("It is a FIFO, not a file.").
std::string SavedGameFaultText(clSavedGameFault fault, const char* path);

// What the games say when a file is refused or a save cannot be written.
inline constexpr char kSavedGameUnreadableText[] = "The file is not a saved game that can be read.";
// The automatic save a game comes back from is not a file the player chose: the message says
// which file it was, and what happens instead.
inline constexpr char kAutosaveUnreadableText[] = "The game you left unfinished last time could not be read "
                                                  "from its automatic save. A new deal is dealt instead.";
// A matching game's automatic save whose pairs its layout no longer holds: the layout was edited
// after the game was left.
inline constexpr char kAutosaveMisfitText[] = "The automatic save of this layout no longer fits it: the "
                                              "layout has changed since you left the game. A new deal is "
                                              "dealt instead.";
inline constexpr char kSavedGameRefusedText[] = "The saved game holds a move that cannot be played.";
// Deal 0 and 2147483647 (or a number past them) are read but no command deals them: such a file
// was never played here.
inline constexpr char kSavedGameNoDealText[]
    = "The deal number of the saved game is not one of the program\u2019s deals.";
// What could not be saved; SaveFailedText adds the cause.
inline constexpr char kSaveFailedText[] = "The game could not be saved";
inline constexpr char kAutosaveFailedText[] = "The game in progress could not be saved for next time";
// The sentence the player reads after a failed save: what was not saved and the cause the system
// gave (the error number of the failed write, in the folder of the path), never a guess.
std::string SaveFailedText(const char* what, const char* path, int error);
