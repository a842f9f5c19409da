// The ".layout" file: a 72-byte header and one 96-byte record per position, with the writer that
// rounds, orders and relates the positions.
#pragma once

#include "library/core/clTypes.h"

#include <array>
#include <string>
#include <vector>

constexpr u32 kLayoutHeaderSize = 72;
constexpr u32 kLayoutRecordSize = 96;
constexpr u16 kLayoutVersion = 256;
constexpr u32 kMaxLayoutTiles = 576;
constexpr u32 kLayoutTitleSize = 64;
constexpr u32 kLayoutListSize = 8;
// Flag bit 0: one of the program's own layouts, write-protected.
constexpr u16 kLayoutBuiltIn = 1;
// No board is this large; coordinates beyond it are taken for damage.
constexpr double kLayoutCoordinateLimit = 1024;

// Layout kinds of the index: stored in the game table as numbers, never reused.
enum : u32 {
    kLayoutKindNone = 0,
    kLayoutKindBuiltIn = 1,
    kLayoutKindCustom = 2,
    kLayoutKindBig = 3,
};

struct clLayoutPosition {
    double column = 0;
    double row = 0;
    double level = 0;
};

struct clLayoutRecord {
    clLayoutPosition where;
    // Beside it on its level and on or above it; ended by a negative entry when shorter than 8.
    std::array<i32, kLayoutListSize> neighbours {};
    // Beside it on its level and under it.
    std::array<i32, kLayoutListSize> covered {};
    // The last position that did not fit a full covered list; written, never read.
    i32 overflow = 0;
};

struct clLayoutHeader {
    char title[kLayoutTitleSize + 1] = {};
    u16 flags = 0;
    u32 count = 0;
    u32 Kind() const;
};

// Parses and checks the first 72 bytes: version 256 and at most 576 positions.
bool ParseLayoutHeader(const u8* bytes, u32 size, clLayoutHeader* header);
// Reads and checks a file's header only; the kind is 3 above 144 positions, else 1 or 2 by the flag.
bool ReadLayoutHeader(const char* path, char* title, u32 size, u32* kind);
bool ReadLayoutHeader(const char* path, clLayoutHeader* header);

// Parses a whole file. Besides the header it refuses short files, coordinates that are not finite
// or lie beyond any board, and list entries naming positions the file does not have.
bool ParseLayoutFile(const u8* bytes, u32 size, clLayoutHeader* header, std::vector<clLayoutRecord>* records);

// Rounds every coordinate to 1/96 of a tile, puts the positions in board order (by level, and within
// a level after the tiles directly left of and above each) and builds both lists.
std::vector<clLayoutRecord> BuildLayoutRecords(const std::vector<clLayoutPosition>& positions);
// The first two positions that lie on one spot (equal to the file's 1/96 of a tile), lowest
// indexes first; false when every position has a spot of its own.
bool FindSharedSpot(const std::vector<clLayoutPosition>& positions, size_t* first, size_t* second);
// Two tiles closer than a tile on every axis take room from each other: the editor lays a tile by
// hand on the lowest level where it overlaps none, and opens, imports and saves no layout that
// holds such a pair.
bool TilesOverlap(const clLayoutPosition& a, const clLayoutPosition& b);
// The first position that overlaps one before it, and the earliest of those: false when none does.
bool FindOverlap(const std::vector<clLayoutPosition>& positions, size_t* first, size_t* second);
// The file's bytes for these records.
std::vector<u8> EncodeLayoutFile(const char* title, u16 flags, const std::vector<clLayoutRecord>& records);
// Builds the records and writes them to a new file that replaces the old one; false, with any old file
// unchanged, for more than 576 positions or a failed write.
bool WriteLayoutFile(
    const char* path, const char* title, u16 flags, const std::vector<clLayoutPosition>& positions);
