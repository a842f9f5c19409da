// The deal of the Wall games: the faces and their tiles, in the draw order that makes a deal number
// reproducible, and the full wall they stand in.
#include "games/puzzle/wall/clWallBoard.h"

#include "framework/clTilePiece.h"
#include "games/puzzle/clPuzzleRules.h"
#include "library/core/clRandom.h"

#include <cstring>
#include <utility>

// Turns a deal number into a full wall. Deal seeds the shared generator, BuildTiles has the faces
// chosen, dealt out and mixed, and PlaceTiles stands the tile ids in their cells. The order of the
// draws decides the result, so a draw added, dropped or moved changes the wall of a number.
clWallBoard::clWallBoard(const clWallVariant& v)
    : variant(&v)
    , columns(v.columns)
    , rows(v.rows)
    , levels(v.levels)
    , tileCount(v.columns * v.rows * v.levels)
    , faceCount(v.faceCount)
{
    std::memset(grid, 0xFF, sizeof grid);
}

void clWallBoard::ChooseFaces(i32 tileSetType)
{
    const u32 range = tileSetType == kWallShortTileSet ? 36 : kFaceCount;
    auto classUsed = [this](u32 face, u32 dealt) {
        for (u32 k = 0; k < dealt; ++k) {
            if (FaceMatchClass(faces[k]) == FaceMatchClass(face))
                return true;
        }
        return false;
    };
    for (u32 i = 0; i < faceCount; ++i)
        faces[i] = DrawFreeFace(range, [&](u32 face) { return classUsed(face, i); });
    // Replaced only after the last draw, so the class test above compares faces as drawn, 35 and
    // not 38.
    if (tileSetType == kWallShortTileSet) {
        for (u32 i = 0; i < faceCount; ++i) {
            if (faces[i] == 35)
                faces[i] = 38;
        }
    }
}

void clWallBoard::BuildTiles(i32 tileSetType)
{
    ChooseFaces(tileSetType);
    // Each face starts with two tiles, so no deal has a lone face: Great Wall's 4 faces fill ids 0
    // to 7, and the other 88 of its 96 tiles are drawn.
    for (u32 i = 0; i < faceCount; ++i)
        tileFaces[2 * i] = tileFaces[2 * i + 1] = faces[i];
    for (u32 id = 2 * faceCount; id < tileCount; ++id)
        tileFaces[id] = faces[PuzzleDraw(faceCount)];
    MixTiles();
}

void clWallBoard::MixTiles()
{
    for (u32 n = tileCount; n >= 1; --n)
        std::swap(tileFaces[n - 1], tileFaces[PuzzleDraw(n)]);
    std::memset(marked, 0, sizeof marked);
}

void clWallBoard::PlaceTiles()
{
    std::memset(grid, 0xFF, sizeof grid);
    for (u32 level = 0; level < levels; ++level) {
        for (u32 column = 0; column < columns; ++column) {
            // With 8 rows, column 2, row 3 of level 0 holds id 2 * 8 + 3 = 19.
            for (u32 row = 0; row < rows; ++row)
                Cell(column, row, level) = u16((level * columns + column) * rows + row);
        }
    }
}

void clWallBoard::Deal(u32 dealNumber, i32 tileSetType)
{
    checkpoints.Clear();
    checkpointsTileSet = tileSetType;
    number = dealNumber;
    gRandom.Seed(dealNumber);
    BuildTiles(tileSetType);
    PlaceTiles();
    score = 0;
    shuffles = 0;
    shuffleRandom = gRandom;
}
