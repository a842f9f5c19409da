// The position of the Pelmanism games without drawing: the face deck, the tiles face down on the
// grid, the two tiles of the current attempt with a found match waiting for the next click, the
// keep option (taken pairs stay face up, darkened) and the replay of a saved step list.
#pragma once

#include "framework/clMoveList.h"
#include "library/core/clTypes.h"

#include <iterator>
#include <string>

constexpr u32 kPelmanismMaxTiles = 144;
constexpr u32 kPelmanismMaxColumns = 16;
constexpr u32 kPelmanismMaxRows = 9;
constexpr u8 kPelmanismNoTile = 0xFF;

// One game of the family. Its variant number is its game-table row's alone: the factory finds the
// row here by the game's name.
struct clPelmanismVariant {
    const char* name;
    const char* key;
    u32 columns;
    u32 rows;
    // Pelmanism Pairs: one pair per class instead of groups of four.
    bool pairsDeck;
};

inline constexpr clPelmanismVariant kPelmanismVariants[] = {
    { .name = "Pelmanism", .key = "pelmanism", .columns = 12, .rows = 6, .pairsDeck = false },
    { .name = "Big Pelmanism", .key = "bigpelmanism", .columns = 16, .rows = 9, .pairsDeck = false },
    { .name = "Small Pelmanism", .key = "smallpelmanism", .columns = 9, .rows = 4, .pairsDeck = false },
    { .name = "Pelmanism Pairs", .key = "pelmanismpairs", .columns = 12, .rows = 6, .pairsDeck = true },
};
constexpr u32 kPelmanismVariantCount = u32(std::size(kPelmanismVariants));

// What a click on a tile did once the attempt on show (if any) was over.
enum class clTurn {
    kRefused, // no tile that can be turned, or the one already turned (error sound)
    kFirst, // the first tile of an attempt is face up
    kSecond, // the second is face up and does not match
    kMatch, // the second matches: the pair step is pushed and waits for the next click
};

class clPelmanismBoard {
public:
    explicit clPelmanismBoard(const clPelmanismVariant& variant);

    // Seeds gRandom with the number, BuildFaceDeck, LayOut, nothing matched or turned.
    void Deal(u32 dealNumber);
    // Deal, then the steps before the list's cursor without checks (undo and resume).
    void RebuildTo(u32 dealNumber, const clMoveList& moves);
    // A saved step list checked from the deal of its number: false for a number that cannot be
    // dealt again, at the first step that does not fit, or for a missing step.
    bool Verify(u32 dealNumber, const clMoveList& moves);

    void BuildFaceDeck();
    void LayOut();
    static bool FacesMatch(u32 a, u32 b);

    // A tile of the board not yet taken: present and not kept.
    bool IsUntaken(u32 id) const;
    // A pair step of two different untaken tiles of the board whose faces match.
    bool IsLegalMove(const clMoveStep* step) const;
    // Takes the pair (kept face up and darkened with keep on, else removed); the attempt ends.
    // Steps of other forms and tiles of no pair that could be taken change nothing.
    void ApplyMove(const clMoveStep* step);
    // Ends the attempt on show; when the step had been taken its tiles come back face down. True
    // when it had been taken (false for the pending match, which only turns face down).
    bool UndoMove(const clMoveStep* step);

    // Two tiles are face up and wait for the next click.
    bool AttemptShown() const { return firstTurned != kPelmanismNoTile && secondTurned != kPelmanismNoTile; }
    // The found pair the next click takes, or null.
    const clMoveStep* PendingStep() const { return pendingMatch ? &pendingStep : nullptr; }
    // A failed attempt turns face down again.
    void TurnBack();
    // The tile the player clicked turned face up; a match is pushed on the list.
    clTurn Turn(u32 id, clMoveList& moves);
    // The tile of a cell when it can still be turned, else kPelmanismNoTile: the view's hit test
    // (columns and rows from the last) skips taken tiles with it.
    u32 TileAt(u32 column, u32 row) const;

    // Taken pairs brought into the form of the keep option (not the tiles of the attempt).
    void SetKeep(bool keep);
    // No untaken tile is left.
    bool IsCleared() const;
    u32 TilesLeft() const { return tileCount - matched; }

    // "# name number", the counters and the attempt, then the grid row by row from the top:
    // "id:face" and a mark: ' ' face down, '^' face up, '*' kept; an empty cell "   .   ".
    std::string Dump() const;

    const clPelmanismVariant* variant;
    u32 columns;
    u32 rows;
    u32 tileCount;
    u32 number = 0;
    bool keep = false;
    u32 faces[kPelmanismMaxTiles] = {};
    bool present[kPelmanismMaxTiles] = {};
    bool faceDown[kPelmanismMaxTiles] = {};
    u8 highlight[kPelmanismMaxTiles] = {};
    u8 grid[kPelmanismMaxColumns][kPelmanismMaxRows];
    u32 matched = 0;
    u8 firstTurned = kPelmanismNoTile;
    u8 secondTurned = kPelmanismNoTile;
    clMoveStep pendingStep;
    bool pendingMatch = false;

private:
    void ClearAttempt();
};
