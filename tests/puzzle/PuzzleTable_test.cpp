// The puzzle factories against the game table: each puzzle entry of the game table is made by its
// kind's factory as the game of that name and key, and each kind has as many games as entries.
#include "framework/clGameTable.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/clPuzzleFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

clGame* NewPuzzle(u32 kind, u32 variant)
{
    switch (kind) {
    case kFourRiversKind:
        return NewFourRiversGame(variant);
    case kWallKind:
        return NewWallGame(variant);
    case kPelmanismKind:
        return NewPelmanismGame(variant);
    case kStonesKind:
        return NewStonesGame(variant);
    default:
        return nullptr;
    }
}

TEST(PuzzleTable, EveryPuzzleEntryOfTheGameTableIsMadeByItsFactory)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    std::map<u32, u32> entries;
    for (const clGameInfo& entry : gGameTable) {
        if (entry.kind < kWallKind || entry.kind > kStonesKind)
            continue;
        SCOPED_TRACE(entry.name.GetText());
        ++entries[entry.kind];
        const std::unique_ptr<clGame> made(NewPuzzle(entry.kind, entry.variant));
        const auto* puzzle = dynamic_cast<const clPuzzle*>(made.get());
        ASSERT_NE(puzzle, nullptr);
        EXPECT_STREQ(puzzle->name, entry.name.GetText());
        EXPECT_STREQ(puzzle->key, entry.key.GetText());
    }
    for (u32 kind : { kFourRiversKind, kWallKind, kPelmanismKind, kStonesKind }) {
        EXPECT_EQ(entries[kind], PuzzleVariantCount(kind)) << kind;
        EXPECT_EQ(NewPuzzle(kind, PuzzleVariantCount(kind)), nullptr) << "past the last variant";
    }
}

} // namespace
