// The grid rules of the Wall games: groups, the fall of the tiles, closing columns, shuffles,
// hints, steps, replay and verification.
#include "games/puzzle/wall/clWallBoard.h"

#include "framework/clFaceCode.h"

#include "games/puzzle/clPuzzleRules.h"

#include <cstdio>
#include <utility>

// Plays the wall on a grid of tile ids held by level, column and row. GroupSize marks the tiles
// joined to a cell, and ApplyMove builds on those marks: RemoveMarked empties the cells and adds
// to the score, DropLevels and Settle pack the remaining tiles, and CloseColumns relies on both
// having run. The marks are shared state that GroupSize resets first, so they describe only the
// latest call. A shuffle is a step of its own that redraws the tiles among the filled cells until
// a group shows or a limit is reached.
bool clWallBoard::OnBoard(u32 column, u32 row, u32 level) const
{
    return column < columns && row < rows && level < levels;
}

// Cells off the board read as empty. This also covers a coordinate that wrapped below zero, since
// 0 - 1 in u32 is far above any size, and ForceGroup counts on that.
u16 clWallBoard::TileAt(u32 column, u32 row, u32 level) const
{
    return OnBoard(column, row, level) ? grid[level][column][row] : kWallNoTile;
}

u32 clWallBoard::TilesLeft() const
{
    u32 left = 0;
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row)
                left += grid[level][column][row] != kWallNoTile ? 1 : 0;
        }
    }
    return left;
}

// The index is one-based: a tile with the face faces[2] gives 3. The result is 0 for an id out of
// range or a face not in the list, and 1 for every id when the wall has no face list.
u32 clWallBoard::ColourIndex(u32 id) const
{
    if (faceCount == 0)
        return 1;
    for (u32 k = 0; id < tileCount && k < faceCount; ++k) {
        if (faces[k] == tileFaces[id])
            return k + 1;
    }
    return 0;
}

// Below, left, up, above, right, down: with one level only the four in the wall count.
u32 clWallBoard::MarkGroup(u32 face, u32 column, u32 row, u32 level)
{
    const u16 id = TileAt(column, row, level);
    // The marked test ends the recursion, as two adjacent tiles would otherwise call each other
    // without end. A tile has to be marked before its neighbours are visited for the same reason.
    if (id == kWallNoTile || tileFaces[id] != face || marked[id])
        return 0;
    marked[id] = true;
    u32 count = 1;
    if (level > 0)
        count += MarkGroup(face, column, row, level - 1);
    if (column > 0)
        count += MarkGroup(face, column - 1, row, level);
    if (row > 0)
        count += MarkGroup(face, column, row - 1, level);
    if (level + 1 < levels)
        count += MarkGroup(face, column, row, level + 1);
    if (column + 1 < columns)
        count += MarkGroup(face, column + 1, row, level);
    if (row + 1 < rows)
        count += MarkGroup(face, column, row + 1, level);
    return count;
}

// The marks of the group stay set afterwards, and ApplyMove passes them on to RemoveMarked. A lone
// tile gives 1 and is marked too; an empty or outside cell gives 0 and leaves no marks.
u32 clWallBoard::GroupSize(u32 column, u32 row, u32 level)
{
    ClearMarks();
    const u16 id = TileAt(column, row, level);
    return id == kWallNoTile ? 0 : MarkGroup(tileFaces[id], column, row, level);
}

void clWallBoard::ClearMarks()
{
    // Marks belong to tile ids, not cells, so they would follow a tile that moves.
    for (u32 id = 0; id < tileCount; ++id)
        marked[id] = false;
}

void clWallBoard::RemoveMarked()
{
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                // The reference is to the cell itself, so the mark has to be cleared while it
                // still holds the id. Each removed tile adds one point.
                u16& id = Cell(column, row, level);
                if (id != kWallNoTile && marked[id]) {
                    marked[id] = false;
                    id = kWallNoTile;
                    ++score;
                }
            }
        }
    }
}

void clWallBoard::DropLevels()
{
    for (u32 column = 0; column < columns; ++column) {
        for (u32 row = 0; row < rows; ++row) {
            u32 filled = 0;
            for (u32 level = 0; level < levels; ++level) {
                const u16 id = Cell(column, row, level);
                if (id == kWallNoTile)
                    continue;
                // Clearing comes before writing because both may be the same cell: a tile already
                // at its place would otherwise be erased. As filled never passes level, no unread
                // tile is overwritten. A tile alone on level 2 ends on level 0.
                Cell(column, row, level) = kWallNoTile;
                Cell(column, row, filled++) = id;
            }
        }
    }
}

// The tiles of every column and level stand on the bottom row without gaps, in their old order.
void clWallBoard::Settle()
{
    for (u32 column = 0; column < columns; ++column) {
        for (u32 level = 0; level < levels; ++level) {
            u32 bottom = rows;
            // Going from the bottom up keeps bottom at or below the row being read, so tiles still
            // to come are not overwritten. With 5 rows and tiles in rows 1 and 3, the tile of row
            // 3 goes to row 4 and that of row 1 to row 3.
            for (u32 row = rows; row-- > 0;) {
                const u16 id = Cell(column, row, level);
                if (id == kWallNoTile)
                    continue;
                Cell(column, row, level) = kWallNoTile;
                Cell(column, --bottom, level) = id;
            }
        }
    }
}

// A column is empty when its bottom cell on level 0 is: Settle fills that cell whenever the column
// holds a tile.
void clWallBoard::CloseColumns()
{
    for (u32 column = 0; column < columns; ++column) {
        if (Cell(column, rows - 1, 0) != kWallNoTile)
            continue;
        // The nearest filled column to the right moves over whole, which keeps the columns in
        // order. For A, empty, empty, B, C, column 1 takes B from 3, then column 2 takes C from 4,
        // giving A, B, C.
        u32 source = column + 1;
        while (source < columns && Cell(source, rows - 1, 0) == kWallNoTile)
            ++source;
        // With nothing filled to the right, the remaining columns are all empty and the work is
        // done.
        if (source == columns)
            return;
        for (u32 level = 0; level < levels; ++level) {
            for (u32 row = 0; row < rows; ++row) {
                Cell(column, row, level) = Cell(source, row, level);
                Cell(source, row, level) = kWallNoTile;
            }
        }
    }
}

void clWallBoard::ShuffleTiles()
{
    u16 list[kWallMaxTiles];
    u32 count = 0;
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                if (Cell(column, row, level) != kWallNoTile)
                    list[count++] = Cell(column, row, level);
            }
        }
    }
    u32 drawn[kWallMaxTiles];
    // Permute works on u32 values, so the u16 ids are widened here and narrowed again when written
    // back.
    std::copy(list, list + count, drawn);
    shuffleRandom.Permute(drawn, count);
    u32 next = 0;
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                // Reads the cells in the same order as the collecting loop and fills only those
                // that held a tile, so exactly count ids are used up and the shape of the wall
                // stays.
                if (Cell(column, row, level) != kWallNoTile)
                    Cell(column, row, level) = u16(drawn[next++]);
            }
        }
    }
}

bool clWallBoard::NoGroups() const
{
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                const u16 id = grid[level][column][row];
                if (id == kWallNoTile)
                    continue;
                // Looking back along each direction is enough, since the later cell of any
                // adjacent pair meets the earlier one. Unlike GroupSize this leaves the marks
                // alone.
                const u16 neighbours[3] = { level > 0 ? grid[level - 1][column][row] : kWallNoTile,
                    column > 0 ? grid[level][column - 1][row] : kWallNoTile,
                    row > 0 ? grid[level][column][row - 1] : kWallNoTile };
                for (u16 other : neighbours) {
                    if (other != kWallNoTile && tileFaces[other] == tileFaces[id])
                        return false;
                }
            }
        }
    }
    return true;
}

bool clWallBoard::HasLoneFace() const
{
    u32 counts[kWallMaxFaces] = {};
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                const u16 id = grid[level][column][row];
                // Empty cells skip the scan through the loop condition, before their id could
                // index tileFaces.
                for (u32 k = 0; id != kWallNoTile && k < faceCount; ++k) {
                    if (faces[k] == tileFaces[id]) {
                        ++counts[k];
                        break;
                    }
                }
            }
        }
    }
    for (u32 k = 0; k < faceCount; ++k) {
        if (counts[k] == 1)
            return true;
    }
    return false;
}

bool clWallBoard::CanShuffle() const
{
    // An empty wall has no lone face either, so the tile count is what refuses it. Tiles A A B B
    // may be shuffled, A A B may not.
    return !HasLoneFace() && TilesLeft() >= 2;
}

// The first tile with a neighbour gets that neighbour's cell filled with another tile of its face,
// which exists because no face is down to a single tile.
void clWallBoard::ForceGroup()
{
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                const u16 id = Cell(column, row, level);
                if (id == kWallNoTile)
                    continue;
                // Left and the level below are absent: a tile there would come earlier in this
                // scan and would already have found this one as its own neighbour.
                const clWallCell around[4] = { { column + 1, row, level }, { column, row - 1, level },
                    { column, row + 1, level }, { column, row, level + 1 } };
                for (const clWallCell& near : around) {
                    if (TileAt(near.column, near.row, near.level) == kWallNoTile)
                        continue;
                    for (u32 l = 0; l < levels; ++l) {
                        for (u32 c = 0; c < columns; ++c) {
                            for (u32 r = 0; r < rows; ++r) {
                                const u16 other = Cell(c, r, l);
                                if (other != kWallNoTile && other != id
                                    && tileFaces[other] == tileFaces[id]) {
                                    // The neighbour's tile takes the place of the matching one, so
                                    // the filled cells and the face counts stay as they were, and
                                    // the first tile now has a partner beside it.
                                    std::swap(Cell(c, r, l), Cell(near.column, near.row, near.level));
                                    return;
                                }
                            }
                        }
                    }
                    return;
                }
            }
        }
    }
}

bool clWallBoard::Shuffle(u32 times)
{
    // Shuffles move tiles among the filled cells alone: no face count and no cell's being filled
    // changes, so CanShuffle holds for the whole run.
    if (!CanShuffle())
        return false;
    for (u32 t = 0; t < times; ++t) {
        u32 tries = 0;
        bool none = true;
        // NoGroups is evaluated before the counter, so none describes the last layout even when
        // the tries run out. Only then is a group forced.
        do
            ShuffleTiles();
        while ((none = NoGroups()) && ++tries < kMaxPuzzleShuffles);
        if (none)
            ForceGroup();
        // Counts shuffles asked for, not the redraws needed to reach a group.
        ++shuffles;
    }
    return true;
}

bool clWallBoard::IsLegalMove(const clMoveStep* step)
{
    if (!step)
        return false;
    // A marker step stands for a shuffle and has no cell to check.
    if (step->IsMarker())
        return CanShuffle();
    clMove from;
    u32 column, row, level;
    if (!step->IsFromOnly() || !step->GetFrom(&from) || !from.GetCell(&column, &row, &level))
        return false;
    // The call to GroupSize replaces the current marks, which is why this test is not const.
    return OnBoard(column, row, level) && GroupSize(column, row, level) >= 2;
}

void clWallBoard::ApplyMove(const clMoveStep* step)
{
    if (!step)
        return;
    if (step->IsMarker()) {
        Shuffle();
        return;
    }
    if (!step->IsFromOnly())
        return;
    u32 column, row, level;
    step->from.GetFields(&column, &row, &level);
    // The size is not tested again: a lone tile would be removed here, so IsLegalMove has to rule
    // it out first. A cell outside the board marks nothing, and RemoveMarked then takes nothing.
    GroupSize(column, row, level);
    RemoveMarked();
    // Tiles must drop through the levels before they settle. Level 0 then holds at least as many
    // tiles in a column as any higher level, so after Settle its bottom cell is filled whenever
    // the column has a tile, which is what CloseColumns tests.
    DropLevels();
    Settle();
    CloseColumns();
}

bool clWallBoard::Hint(clWallCell* cell, u32* size)
{
    u32 best = 0;
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            for (u32 row = 0; row < rows; ++row) {
                const u32 group = GroupSize(column, row, level);
                // The strict comparison keeps the first of equally large groups in scan order. A
                // lone tile also sets the cell, so the cell is a hint only when the result is
                // true; on an empty wall it stays untouched.
                if (group > best) {
                    best = group;
                    *cell = { column, row, level };
                }
            }
        }
    }
    // Otherwise the group of the last scanned cell, not the best one, would remain marked.
    ClearMarks();
    if (size)
        *size = best;
    return best >= 2;
}

void clWallBoard::RebuildTo(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    Deal(dealNumber, tileSetType);
    ApplySteps(*this, moves);
}

bool clWallBoard::Verify(u32 dealNumber, i32 tileSetType, const clMoveList& moves)
{
    if (!CanVerifyPuzzleDeal(dealNumber))
        return false;
    // The replay runs on this board itself and overwrites its position, whether or not the steps
    // fit. A number refused above leaves the board as it was.
    Deal(dealNumber, tileSetType);
    return ApplyCheckedSteps(*this, moves);
}

std::string clWallBoard::Dump() const
{
    char line[96];
    std::snprintf(
        line, sizeof line, "# %s %u\nscore %d shuffles %u faces", variant->name, number, score, shuffles);
    std::string text = line;
    for (u32 k = 0; k < faceCount; ++k) {
        text += ' ';
        text += FaceCode(faces[k]);
    }
    text += "\n";
    for (u32 level = 0; level < levels; ++level) {
        // Walls with one level get no level heading.
        if (levels > 1) {
            std::snprintf(line, sizeof line, "level %u\n", level);
            text += line;
        }
        for (u32 row = 0; row < rows; ++row) {
            for (u32 column = 0; column < columns; ++column) {
                const u16 id = grid[level][column][row];
                // The face is looked up only for a filled cell; an empty one passes 0 so that
                // kWallNoTile does not index tileFaces.
                AppendPuzzleCell(
                    text, column == 0, id == kWallNoTile, id, id == kWallNoTile ? 0 : tileFaces[id]);
            }
            text += "\n";
        }
    }
    return text;
}
