// Pelmanism rules: the face decks, the layout, the attempt of two turned tiles, taking and giving
// back pairs with or without keep, and the replay of step lists.
#include "games/puzzle/pelmanism/clPelmanismBoard.h"

#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzleRules.h"
#include "library/core/clRandom.h"

#include <cstdio>
#include <cstring>
#include <utility>

clPelmanismBoard::clPelmanismBoard(const clPelmanismVariant& v)
    : variant(&v)
    , columns(v.columns)
    , rows(v.rows)
    , tileCount(v.columns * v.rows)
{
    // Cells are single bytes, so filling with 0xFF makes each one read as kPelmanismNoTile until
    // LayOut runs.
    std::memset(grid, kPelmanismNoTile, sizeof grid);
}

// Compares classes rather than faces, so two different flowers make a pair, as do two different
// seasons.
bool clPelmanismBoard::FacesMatch(u32 a, u32 b)
{
    return FaceMatchClass(a) == FaceMatchClass(b);
}

// Classes 0-35, 34 standing for the flowers and 35 for the seasons, dealt in groups of four (a
// class of flowers or seasons as its four faces) or, in Pelmanism Pairs, one pair a class with a
// flower or season drawn for each tile.
void clPelmanismBoard::BuildFaceDeck()
{
    u32 classes[kMatchClassCount];
    for (u32 k = 0; k < kMatchClassCount; ++k)
        classes[k] = k;
    // Shuffles from the end, swapping each entry with one at or before it. The order and number of
    // draws are part of a deal: changing them gives another board for the same number, and saved
    // step lists would no longer fit.
    for (u32 k = kMatchClassCount; k >= 1; --k)
        std::swap(classes[k - 1], classes[PuzzleDraw(k)]);
    const u32 group = variant->pairsDeck ? 2 : 4;
    for (u32 id = 0; id < tileCount; ++id) {
        // With groups of four, ids 4 to 7 share classes[1]; 72 tiles use 18 classes and 144 use
        // all 36. With pairs, 72 tiles use all 36 classes once.
        const u32 type = classes[(id / group) % kMatchClassCount];
        const u32 first = type == 34 ? kFirstFlower : (type == 35 ? kFirstSeason : type);
        if (type < 34)
            faces[id] = type;
        else if (variant->pairsDeck)
            faces[id] = first + PuzzleDraw(4);
        else
            faces[id] = first + id % 4;
    }
    // LayOut puts ids on the grid in plain order, so this second shuffle is what scatters the
    // faces.
    for (u32 k = tileCount; k >= 1; --k)
        std::swap(faces[k - 1], faces[PuzzleDraw(k)]);
}

void clPelmanismBoard::LayOut()
{
    std::memset(grid, kPelmanismNoTile, sizeof grid);
    for (u32 column = 0; column < columns; ++column) {
        for (u32 row = 0; row < rows; ++row) {
            // With 6 rows, column 2 and row 3 give id 15; the view reverses this with 15 / 6 = 2
            // and 15 % 6 = 3.
            const u32 id = column * rows + row;
            grid[column][row] = u8(id);
            present[id] = true;
            faceDown[id] = true;
            highlight[id] = 0;
        }
    }
}

// pendingStep keeps its old pair; pendingMatch alone tells whether it counts.
void clPelmanismBoard::ClearAttempt()
{
    firstTurned = secondTurned = kPelmanismNoTile;
    pendingMatch = false;
}

void clPelmanismBoard::Deal(u32 dealNumber)
{
    number = dealNumber;
    // Seeding comes before the deck is built, so that the same number gives the same faces.
    gRandom.Seed(dealNumber);
    BuildFaceDeck();
    LayOut();
    matched = 0;
    ClearAttempt();
}

void clPelmanismBoard::RebuildTo(u32 dealNumber, const clMoveList& moves)
{
    Deal(dealNumber);
    ApplySteps(*this, moves);
}

bool clPelmanismBoard::Verify(u32 dealNumber, const clMoveList& moves)
{
    if (!CanVerifyPuzzleDeal(dealNumber))
        return false;
    Deal(dealNumber);
    return ApplyCheckedSteps(*this, moves);
}

bool clPelmanismBoard::IsUntaken(u32 id) const
{
    // The range test comes first and keeps kPelmanismNoTile from indexing the arrays.
    return id < tileCount && present[id] && highlight[id] == 0;
}

bool clPelmanismBoard::IsLegalMove(const clMoveStep* step) const
{
    u32 a, b;
    // a != b is needed because a tile's face matches itself.
    return step && step->GetPair(&a, &b) && a != b && IsUntaken(a) && IsUntaken(b)
        && FacesMatch(faces[a], faces[b]);
}

void clPelmanismBoard::ApplyMove(const clMoveStep* step)
{
    if (!IsLegalMove(step))
        return;
    for (u32 id : { step->first, step->second }) {
        if (keep) {
            // A kept tile stays present, and its highlight of 1 is what marks it as taken for
            // IsUntaken.
            faceDown[id] = false;
            highlight[id] = 1;
        } else {
            present[id] = false;
        }
    }
    matched += 2;
    ClearAttempt();
}

bool clPelmanismBoard::UndoMove(const clMoveStep* step)
{
    u32 a, b;
    if (!step || !step->GetPair(&a, &b) || a >= tileCount || b >= tileCount)
        return false;
    // Whatever is turned goes down first, even when it has nothing to do with the step being
    // undone.
    for (u8 id : { firstTurned, secondTurned }) {
        if (id != kPelmanismNoTile)
            faceDown[id] = true;
    }
    // A pending match was pushed but never taken; its tiles are still untaken.
    const bool wasTaken = !pendingMatch && !IsUntaken(a) && !IsUntaken(b) && matched >= 2;
    // Must follow the test above, which reads pendingMatch before it is cleared here.
    ClearAttempt();
    if (wasTaken) {
        for (u32 id : { a, b }) {
            // Setting both fields restores either form of a taken tile, removed or kept, whichever
            // way keep stood.
            present[id] = true;
            highlight[id] = 0;
        }
        matched -= 2;
    }
    faceDown[a] = faceDown[b] = true;
    return wasTaken;
}

void clPelmanismBoard::TurnBack()
{
    for (u8 id : { firstTurned, secondTurned }) {
        if (id != kPelmanismNoTile)
            faceDown[id] = true;
    }
    ClearAttempt();
}

u32 clPelmanismBoard::TileAt(u32 column, u32 row) const
{
    if (column >= columns || row >= rows)
        return kPelmanismNoTile;
    const u8 id = grid[column][row];
    // A removed tile's id stays in the grid, so the cell is judged by the state of its tile.
    return IsUntaken(id) ? id : kPelmanismNoTile;
}

clTurn clPelmanismBoard::Turn(u32 id, clMoveList& moves)
{
    // Refuses a third tile while two are up, and taken or already open tiles.
    if (AttemptShown() || !IsUntaken(id) || !faceDown[id] || id == firstTurned)
        return clTurn::kRefused;
    faceDown[id] = false;
    if (firstTurned == kPelmanismNoTile) {
        firstTurned = u8(id);
        return clTurn::kFirst;
    }
    secondTurned = u8(id);
    if (!FacesMatch(faces[firstTurned], faces[id]))
        return clTurn::kSecond;
    // The step goes on the list at once, but the pair stays on the board and matched is unchanged
    // until ApplyMove takes it at the next click.
    moves.PushPair(firstTurned, id);
    pendingStep.SetPair(firstTurned, id);
    pendingMatch = true;
    return clTurn::kMatch;
}

void clPelmanismBoard::SetKeep(bool keepPairs)
{
    keep = keepPairs;
    for (u32 id = 0; id < tileCount; ++id) {
        // Skips the attempt and the untaken tiles, which are present and face down. What remains
        // has been taken: with keep switched off, a darkened tile becomes absent with highlight 0;
        // switched on again, it returns face up with highlight 1. matched stays the same either
        // way.
        if (id == firstTurned || id == secondTurned || (present[id] && faceDown[id]))
            continue;
        present[id] = keep;
        faceDown[id] = false;
        highlight[id] = keep ? 1 : 0;
    }
}

bool clPelmanismBoard::IsCleared() const
{
    for (u32 id = 0; id < tileCount; ++id) {
        // Kept tiles count as taken, so a game with keep on ends as well.
        if (IsUntaken(id))
            return false;
    }
    return true;
}

std::string clPelmanismBoard::Dump() const
{
    char line[96];
    // An empty half of the attempt is written as -1 instead of 255.
    std::snprintf(line, sizeof line, "# %s %u\nmatched %u keep %d turned %d %d pending %d\n", variant->name,
        number, matched, keep ? 1 : 0, firstTurned == kPelmanismNoTile ? -1 : firstTurned,
        secondTurned == kPelmanismNoTile ? -1 : secondTurned, pendingMatch ? 1 : 0);
    std::string text = line;
    for (u32 row = 0; row < rows; ++row) {
        for (u32 column = 0; column < columns; ++column) {
            const u8 id = grid[column][row];
            AppendPuzzleCell(text, column == 0, !present[id], id, faces[id]);
            text += !present[id] ? ' ' : (highlight[id] ? '*' : (faceDown[id] ? ' ' : '^'));
        }
        text += "\n";
    }
    return text;
}
