// What the solitaire rules ask of a tile face, over the bare face number so that the rules need
// no tile record and no sprite.
#pragma once

#include "framework/clFaceCode.h"
#include "library/core/clTypes.h"

#include <string>

constexpr u32 kFirstDragonFace = 27;
constexpr u32 kFirstWindFace = 30;
constexpr u32 kFirstFlowerFace = 34;
constexpr u32 kFirstSeasonFace = 38;
constexpr u32 kFaceLimit = 42;

// A place that holds no tile.
constexpr u16 kNoTile = 0xFFFF;

constexpr bool IsSuitFace(u32 face)
{
    return face < kFirstDragonFace;
}
constexpr u32 SuitOf(u32 face)
{
    return IsSuitFace(face) ? face / 9 + 1 : 0;
}
constexpr u32 RankOf(u32 face)
{
    return IsSuitFace(face) ? face % 9 + 1 : 0;
}
constexpr bool IsDragonFace(u32 face)
{
    return face >= kFirstDragonFace && face < kFirstWindFace;
}
constexpr bool IsWindFace(u32 face)
{
    return face >= kFirstWindFace && face < kFirstFlowerFace;
}
constexpr bool IsFlowerFace(u32 face)
{
    return face >= kFirstFlowerFace && face < kFirstSeasonFace;
}
constexpr bool IsSeasonFace(u32 face)
{
    return face >= kFirstSeasonFace && face < kFaceLimit;
}

