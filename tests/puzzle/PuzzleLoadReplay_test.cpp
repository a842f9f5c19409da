// A saved game of every puzzle family is replayed once on load, whether the game resumes it at its
// start or is handed it in play: every step the family's replays go through is counted, and the
// board then shown is the file's position. A refused file leaves the board of the deal in play.
#include "games/puzzle/fourrivers/clFourRivers.h"
#include "games/puzzle/pelmanism/clPelmanism.h"
#include "games/puzzle/stones/clStones.h"
#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/wallpairs/clWallPairs.h"
#include "games/puzzle/waterfall/clWaterfall.h"

#include "PuzzleGameTest.h"

#include "framework/clTileView.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace puzzletest;

// The family's game with every step its replays (the check of a file and the deal from the number
// and the history) go through counted.
template <class Game> class clCounted : public Game {
public:
    using Game::Game;
    void Deal() override
    {
        replayed += this->moves->cursor;
        Game::Deal();
    }
    bool VerifyMoves() override
    {
        replayed += this->moves->cursor;
        return Game::VerifyMoves();
    }
    u32 replayed = 0;
};

constexpr u32 kNumber = 31;

clMoveList Shuffles(clPuzzle&)
{
    clMoveList steps;
    for (u32 n = 0; n < 40; ++n)
        steps.PushMarker();
    return steps;
}

clMoveList PelmanismPairs(clPuzzle& game)
{
    clPelmanismBoard& board = static_cast<clPelmanism&>(game).board;
    clMoveList steps;
    for (u32 a = 0; a < board.tileCount && steps.count < 6; ++a) {
        for (u32 b = a + 1; b < board.tileCount; ++b) {
            clMoveStep pair;
            pair.SetPair(a, b);
            if (board.IsLegalMove(&pair)) {
                board.ApplyMove(&pair);
                steps.PushPair(a, b);
                break;
            }
        }
    }
    return steps;
}

clMoveList StonesPlaced(clPuzzle& game)
{
    clStonesBoard& board = static_cast<clStones&>(game).board;
    clMoveList steps;
    u32 columns[kStonesMaxColumns * kStonesMaxRows], rows[kStonesMaxColumns * kStonesMaxRows];
    for (u32 n = 0; n < 8 && board.Placements(columns, rows) > 0; ++n) {
        const clMoveStep step = board.Placement(columns[0], rows[0]);
        steps.Push(&step);
        board.ApplyMove(&step);
    }
    return steps;
}

struct clFamilyCase {
    const char* family;
    std::function<std::unique_ptr<clPuzzle>()> make;
    // Legal steps from the deal in play on the game's board, which they may leave played.
    clMoveList (*steps)(clPuzzle& game);
    // The board's dump, to compare the position shown with the file's.
    std::string (*dump)(clPuzzle& game);
};

// The first game of the family's table.
template <class Game, const auto& variants> std::unique_ptr<clPuzzle> Make()
{
    return std::make_unique<clCounted<Game>>(variants[0]);
}

template <class Game> u32 Replayed(clPuzzle& game)
{
    return static_cast<clCounted<Game>&>(game).replayed;
}

class PuzzleLoadReplayTest : public PuzzleGameTest { };

TEST_F(PuzzleLoadReplayTest, AFileIsReplayedOnceOnLoadInEveryFamily)
{
    const struct {
        clFamilyCase game;
        u32 (*replayed)(clPuzzle& game);
    } cases[] = {
        { { "Four Rivers", Make<clFourRivers, kRiversVariants>, Shuffles,
              [](clPuzzle& g) { return static_cast<clFourRivers&>(g).board.Dump(); } },
            Replayed<clFourRivers> },
        { { "Pelmanism", Make<clPelmanism, kPelmanismVariants>, PelmanismPairs,
              [](clPuzzle& g) { return static_cast<clPelmanism&>(g).board.Dump(); } },
            Replayed<clPelmanism> },
        { { "Stones", Make<clStones, kStonesVariants>, StonesPlaced,
              [](clPuzzle& g) { return static_cast<clStones&>(g).board.Dump(); } },
            Replayed<clStones> },
        { { "Wall", Make<clWall, kWallVariants>, Shuffles,
              [](clPuzzle& g) { return static_cast<clWall&>(g).board.Dump(); } },
            Replayed<clWall> },
        { { "Wall Pairs", Make<clWallPairs, kWallPairsVariants>, Shuffles,
              [](clPuzzle& g) { return static_cast<clWallPairs&>(g).pairs.Dump(); } },
            Replayed<clWallPairs> },
        { { "Waterfall", Make<clWaterfall, kWaterfallVariants>, Shuffles,
              [](clPuzzle& g) { return static_cast<clWall&>(g).board.Dump(); } },
            Replayed<clWaterfall> },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game.family);
        gSettings.gameNumber = kNumber;
        std::unique_ptr<clPuzzle> game = c.game.make();
        DeleteAutosave(game->key);
        ASSERT_TRUE(game->Initialize());
        // The steps of the deal the game started with.
        const u32 number = gSettings.gameNumber;
        const clMoveList steps = c.game.steps(*game);
        ASSERT_GT(steps.count, 0u);
        const std::string file = std::string(game->key) + "-file.vozk";
        ASSERT_TRUE(WriteSavedGame(file.c_str(), { .name = game->name, .number = number }, steps));
        // The expected position: the history played on the deal by the game's own rebuild.
        *game->moves = steps;
        game->Deal();
        const std::string position = c.game.dump(*game);
        game->moves->Empty();
        game->Deal();
        const std::string dealt = c.game.dump(*game);
        ASSERT_NE(dealt, position);

        // The same steps and one that takes a tile twice: refused, the deal in play as it stands.
        clMoveList refused = steps;
        refused.PushPair(0, 0);
        const std::string bad = std::string(game->key) + "-refused.vozk";
        ASSERT_TRUE(WriteSavedGame(bad.c_str(), { .name = game->name, .number = number }, refused));
        game->OpenFile(bad.c_str());
        EXPECT_EQ(c.game.dump(*game), dealt) << "a refused file leaves the board as it was";
        EXPECT_EQ(game->moves->count, 0u);

        const u32 before = c.replayed(*game);
        game->OpenFile(file.c_str());
        EXPECT_EQ(c.replayed(*game) - before, steps.count) << "handed over: one replay";
        EXPECT_EQ(c.game.dump(*game), position);
        EXPECT_EQ(game->moves->count, steps.count);
        game->Terminate();

        // The autosave resumed at the start.
        std::unique_ptr<clPuzzle> resumed = c.game.make();
        ASSERT_TRUE(resumed->Initialize());
        EXPECT_EQ(c.replayed(*resumed), steps.count) << "resumed: one replay";
        EXPECT_EQ(c.game.dump(*resumed), position);
        EXPECT_TRUE(resumed->started);
        resumed->Terminate();
        DeleteAutosave(game->key);
    }
}

} // namespace
