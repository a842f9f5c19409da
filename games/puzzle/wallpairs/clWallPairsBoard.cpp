// Wall Pairs rules: the deal in pairs, the pair list, partner cycling, picks, steps and replay.
#include "games/puzzle/wallpairs/clWallPairsBoard.h"

#include "games/puzzle/clPuzzleRules.h"
#include "library/core/clRandom.h"

#include <cstdio>

// Keeps a wall position together with a list of its removable pairs, a cursor into that list and
// up to two picks. Deal, ApplyMove, Shuffle and RewindTo change the grid first and then call
// BuildPairList, so partner searches and hints, which read the list, match the wall. RebuildTo and
// Verify start from a fresh Deal and run the move list over it. Clicks change only picks and
// cursor; their result tells the caller what to do, and a removal goes through ApplyMove.
clWallPairsBoard::clWallPairsBoard(const clWallVariant& variant)
    : clWallBoard(variant)
{
}

void clWallPairsBoard::BuildTiles(i32 tileSetType)
{
    ChooseFaces(tileSetType);
    for (u32 k = 0; k + 1 < tileCount; k += 2)
        tileFaces[k] = tileFaces[k + 1] = faces[PuzzleDraw(faceCount)];
    // Up to here the two records of a pair are neighbours in tileFaces; mixing separates them
    // before PlaceTiles.
    MixTiles();
}

void clWallPairsBoard::Deal(u32 dealNumber, i32 tileSetType)
{
    // Kept positions belong to the deal before. RewindTo accepts them by number and tile set
    // alone, so they must be gone before those two change.
    checkpoints.Clear();
    checkpointsTileSet = tileSetType;
    number = dealNumber;
    gRandom.Seed(dealNumber);
    BuildTiles(tileSetType);
    PlaceTiles();
    score = 0;
    shuffles = 0;
    // Copied once the tiles are placed, so the state that shuffles start from follows from the
    // deal number and tile set.
    shuffleRandom = gRandom;
    firstPick = secondPick = kWallNoTile;
    BuildPairList();
}

void clWallPairsBoard::RebuildTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    Deal(dealNumber, tileSetType);
    ApplySteps(*this, moves);
}

bool clWallPairsBoard::ShuffleSteps(u32 first, u32 times)
{
    return ShuffleKeeping(
        checkpoints, first, times, [this] { return SavePosition(); }, [this](u32 piece) { return Shuffle(piece); });
}

void clWallPairsBoard::RewindTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    u32 at = 0;
    // A kept position serves only the same deal number and tile set. If one was kept at step 40,
    // the replay starts at 40 instead of at the deal.
    const clWallState* kept = number == dealNumber && checkpointsTileSet == tileSetType
        ? checkpoints.Nearest(moves.cursor, &at)
        : nullptr;
    if (!kept) {
        RebuildTo(dealNumber, tileSetType, moves);
        return;
    }
    RestorePosition(*kept);
    firstPick = secondPick = kWallNoTile;
    // Needed even when no steps follow the kept position, since otherwise only ApplyMove would
    // renew the list.
    BuildPairList();
    ApplySteps(*this, moves, at);
}

bool clWallPairsBoard::Verify(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    if (!CanVerifyPuzzleDeal(dealNumber))
        return false;
    Deal(dealNumber, tileSetType);
    return ApplyCheckedSteps(*this, moves);
}

void clWallPairsBoard::BuildPairList()
{
    pairCount = 0;
    for (u32 row = 0; row < rows; ++row) {
        for (u32 column = 0; column < columns; ++column) {
            const u16 id = TileAt(column, row);
            if (id == kWallNoTile)
                continue;
            // Looking only right and down lists each neighbouring pair once. Three equal tiles in
            // a row give two entries that share the middle tile.
            const u16 right = TileAt(column + 1, row);
            if (right != kWallNoTile && tileFaces[right] == tileFaces[id])
                pairs[pairCount++].SetPair(id, right);
            const u16 below = TileAt(column, row + 1);
            if (below != kWallNoTile && tileFaces[below] == tileFaces[id])
                pairs[pairCount++].SetPair(id, below);
        }
    }
}

u16 clWallPairsBoard::FindPartner(u16 id)
{
    u32 partner = 0;
    return FindListedPartner(pairs, pairCount, id, &pairCursor, &partner) ? u16(partner) : kWallNoTile;
}

bool clWallPairsBoard::FindTile(u16 id, u32* column, u32* row) const
{
    for (u32 c = 0; c < columns; ++c) {
        for (u32 r = 0; r < rows; ++r) {
            if (grid[0][c][r] == id) {
                *column = c;
                *row = r;
                return true;
            }
        }
    }
    return false;
}

bool clWallPairsBoard::IsAdjacentPair(u16 a, u16 b) const
{
    u32 column, row;
    // The range tests stand before the tileFaces lookups, so kWallNoTile or a bad id from a step
    // is never used as an index.
    if (a == b || a >= tileCount || b >= tileCount || tileFaces[a] != tileFaces[b]
        || !FindTile(a, &column, &row))
        return false;
    return TileAt(column - 1, row) == b || TileAt(column + 1, row) == b || TileAt(column, row - 1) == b
        || TileAt(column, row + 1) == b;
}

bool clWallPairsBoard::IsLegalMove(const clMoveStep* step)
{
    if (!step)
        return false;
    if (step->IsMarker())
        return CanShuffle();
    u32 a, b;
    // The ids are compared as u32 before they are narrowed: 65537 cast first would pass as tile 1.
    return step->GetPair(&a, &b) && a < tileCount && b < tileCount && IsAdjacentPair(u16(a), u16(b));
}

void clWallPairsBoard::ApplyMove(const clMoveStep* step)
{
    if (!step)
        return;
    u32 a, b;
    if (step->IsMarker()) {
        // The base version is called by name because this class's Shuffle would build the pair
        // list a second time.
        clWallBoard::Shuffle();
    } else if (step->GetPair(&a, &b)) {
        ClearMarks();
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                const u16 id = grid[0][column][row];
                if (id != kWallNoTile && (id == a || id == b))
                    marked[id] = true;
            }
        }
        // The order matters: the pair leaves, the tiles above fall, and only then is it known
        // which columns are empty.
        RemoveMarked();
        Settle();
        CloseColumns();
    } else {
        return;
    }
    BuildPairList();
}

bool clWallPairsBoard::Shuffle(u32 times)
{
    const bool shuffled = clWallBoard::Shuffle(times);
    if (shuffled)
        BuildPairList();
    return shuffled;
}

bool clWallPairsBoard::ClearPicks()
{
    const bool any = firstPick != kWallNoTile || secondPick != kWallNoTile;
    firstPick = secondPick = kWallNoTile;
    return any;
}

clPairClick clWallPairsBoard::LeftClick(u16 id)
{
    if (id == kWallNoTile)
        return ClearPicks() ? clPairClick::kDropped : clPairClick::kNothing;
    if (IsPicked(id)) {
        if (CanAccept())
            return clPairClick::kAccept;
        ClearPicks();
        return clPairClick::kDropped;
    }
    if (FindPartner(id) == kWallNoTile)
        return clPairClick::kRefused;
    // With one pick set, a legal neighbour completes the pair. Any other listed tile replaces the
    // first pick, as does a click made when both picks are set.
    if (firstPick != kWallNoTile && secondPick == kWallNoTile) {
        clMoveStep step;
        step.SetPair(firstPick, id);
        if (IsLegalMove(&step)) {
            secondPick = id;
            return clPairClick::kAccept;
        }
    }
    firstPick = id;
    secondPick = kWallNoTile;
    return clPairClick::kPicked;
}

clPairClick clWallPairsBoard::RightClick(u16 id)
{
    if (id == kWallNoTile)
        return clPairClick::kHint;
    const u16 partner = FindPartner(id);
    if (partner == kWallNoTile)
        return clPairClick::kRefused;
    firstPick = id;
    secondPick = partner;
    return clPairClick::kPicked;
}

bool clWallPairsBoard::ShowNextPair()
{
    const clMoveStep* pair = NextListedPair(pairs, pairCount, &pairCursor);
    if (!pair)
        return false;
    firstPick = u16(pair->first);
    secondPick = u16(pair->second);
    return true;
}

std::string clWallPairsBoard::Dump() const
{
    char line[64];
    std::snprintf(line, sizeof line, "pairs %u picks %d %d\n", pairCount,
        firstPick == kWallNoTile ? -1 : i32(firstPick), secondPick == kWallNoTile ? -1 : i32(secondPick));
    const std::string wall = clWallBoard::Dump();
    // Finds the start of the third line, so the pair line goes in after the first two lines of the
    // Wall's dump.
    const size_t grid = wall.find('\n', wall.find('\n') + 1) + 1;
    return wall.substr(0, grid) + line + wall.substr(grid);
}
