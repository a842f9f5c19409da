// The puzzle factories against the game table: each puzzle entry of the game table is made by its
// kind's factory as the game of that name and key, and each kind has as many games as entries.
#include "framework/clGameTable.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/clPuzzleFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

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

// A variant the game table does not have makes no game at all, never the family's first one.
TEST(PuzzleTable, AVariantPastTheTableIsRefused)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    const struct {
        bool (*create)(u32 variant, clGame** game);
        u32 kind;
    } families[] = {
        { CreateFourRiversGame, kFourRiversKind },
        { CreateWallGame, kWallKind },
        { CreatePelmanismGame, kPelmanismKind },
        { CreateStonesGame, kStonesKind },
    };
    for (const auto& family : families) {
        for (u32 variant : { PuzzleVariantCount(family.kind), 0x80000000u, 0xFFFFFFFFu }) {
            SCOPED_TRACE(std::to_string(family.kind) + " variant " + std::to_string(variant));
            clGame* game = nullptr;
            EXPECT_FALSE(family.create(variant, &game));
            EXPECT_EQ(game, nullptr);
            EXPECT_EQ(NewPuzzle(family.kind, variant), nullptr);
        }
    }
}

} // namespace
