// The tile record of every game and the questions that game rules ask of a tile face.
#pragma once

#include "framework/clSprite.h"
#include "library/core/clTypes.h"

// Faces 0-41 over the 42 pictures of a tile set; 42 draws the blank tile.
constexpr u32 kFaceCount = 42;
constexpr u32 kBlankFace = 42;
constexpr u32 kFirstDragon = 27;
constexpr u32 kFirstWind = 30;
constexpr u32 kFirstFlower = 34;
constexpr u32 kFirstSeason = 38;
// Faces below the flowers are their own class; flowers share 34 and seasons 35.
constexpr u32 kMatchClassCount = 36;

// Match class of a face: two tiles pair when their classes are equal.
constexpr u32 FaceMatchClass(u32 face)
{
    return face < kFirstFlower ? face : (face < kFirstSeason ? 34 : 35);
}

// One tile in play (or an empty slot). Games read and write the flags and overlays directly;
// the record owns the sprite that shows it on the play field.
class clTilePiece {
public:
    clTilePiece() = default;
    clTilePiece(const clTilePiece&) = delete;
    clTilePiece& operator=(const clTilePiece&) = delete;

    u32 MatchClass() const { return FaceMatchClass(face); }

    bool IsSuit() const { return present && face < kFirstDragon; }
    u32 Suit() const { return IsSuit() ? face / 9 + 1 : 0; }
    u32 Rank() const { return IsSuit() ? face % 9 + 1 : 0; }

    bool IsDragon() const { return IsIn(kFirstDragon, kFirstWind); }
    bool IsDragon1() const { return IsFace(27); }
    bool IsDragon2() const { return IsFace(28); }
    bool IsDragon3() const { return IsFace(29); }

    bool IsWind() const { return IsIn(kFirstWind, kFirstFlower); }
    bool IsWind1() const { return IsFace(30); }
    bool IsWind2() const { return IsFace(31); }
    bool IsWind3() const { return IsFace(32); }
    bool IsWind4() const { return IsFace(33); }

    bool IsFlowerOrSeason() const { return IsIn(kFirstFlower, kFaceCount); }
    bool IsFlower() const { return IsIn(kFirstFlower, kFirstSeason); }
    bool IsSeason() const { return IsIn(kFirstSeason, kFaceCount); }
    u32 FlowerIndex() const { return IsFlower() ? face - 33 : 0; }
    u32 SeasonIndex() const { return IsSeason() ? face - 37 : 0; }

    // Nothing is stored when any value is negative.
    void SetPosition(double newColumn, double newRow, double newLayer);
    // The position, and the present flag as the result.
    bool GetPosition(double* outColumn, double* outRow, double* outLayer) const;

    bool present = false;
    u32 number = 0;
    u32 face = 0;
    bool shown = false;
    bool faceDown = false;
    bool inverted = false;
    bool rotated = false;
    double column = 0;
    double row = 0;
    double layer = 0;
    u32 shade = 0;
    u32 highlight = 0;
    clSprite sprite;

private:
    bool IsFace(u32 f) const { return present && face == f; }
    bool IsIn(u32 low, u32 end) const { return present && face >= low && face < end; }
};
