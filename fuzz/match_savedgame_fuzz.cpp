// Crafted saved games of a matching game read by clMatch::LoadGame: a refused file must leave the
// game exactly as it was, an accepted one must rebuild to a board that lost two tiles a pair.
//
// Bytes: flags (bit 0 winnable, bits 1-2 the cursor: at the end, half way, at 0, one past the end),
// the deal number (u32, little-endian), then 3 bytes a step: bit 7 of the first a shuffle marker,
// else a pair of two 10-bit tile numbers (bit 6 folds them onto the board's 34 positions).
#include "framework/clSavedGame.h"
#include "framework/clTimer.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"
#include "games/matching/clMatch.h"
#include "shell/clSettings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A small pyramid: 24, 8 and 2 tiles on three levels.
std::vector<u8> PyramidLayout()
{
    std::vector<clLayoutPosition> positions;
    for (u32 row = 0; row < 4; ++row) {
        for (u32 column = 0; column < 6; ++column)
            positions.push_back({ double(column), double(row), 0 });
    }
    for (u32 row = 1; row < 3; ++row) {
        for (u32 column = 1; column < 5; ++column)
            positions.push_back({ double(column), double(row), 1 });
    }
    positions.push_back({ 2, 1.5, 2 });
    positions.push_back({ 3, 1.5, 2 });
    return EncodeLayoutFile("Fuzz", 0, BuildLayoutRecords(positions));
}

// The game without a window: its board, history and clock made directly. The board goes before
// the game does, so that nothing is written to the preferences at exit.
struct Game {
    Game()
    {
        std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Fuzz");
        match.board = std::make_unique<clLayout>();
        const std::vector<u8> bytes = PyramidLayout();
        ready = match.board->Initialize() && match.board->LoadFromBytes(bytes.data(), u32(bytes.size()));
        match.moves = std::make_unique<clMoveList>();
        match.clock = std::make_unique<clTimer>();
        gSettings.gameNumber = 1;
        gSettings.winnable = false;
        if (ready)
            DealNumber(*match.board, 1, false);
        path = "/tmp/tilvora_match_fuzz_" + std::to_string(::getpid()) + ".vozk";
    }
    ~Game()
    {
        std::remove(path.c_str());
        match.board.reset();
    }
    clMatch match;
    bool ready = false;
    std::string path;
};

std::vector<std::pair<bool, u32>> Snapshot(const clLayout& board)
{
    std::vector<std::pair<bool, u32>> tiles;
    for (u32 i = 0; i < board.count; ++i)
        tiles.emplace_back(board.GetTile(i)->present, board.GetTile(i)->face);
    return tiles;
}

clMoveList ReadSteps(const uint8_t* data, size_t size, u32 cursorRule)
{
    clMoveList moves;
    for (size_t at = 0; at + 3 <= size && moves.count < 300; at += 3) {
        const uint8_t* b = data + at;
        if (b[0] & 0x80) {
            moves.PushMarker();
            continue;
        }
        u32 first = b[1] | u32(b[0] & 0x3) << 8;
        u32 second = b[2] | u32(b[0] & 0xC) << 6;
        if (b[0] & 0x40) {
            first %= 34;
            second %= 34;
        }
        moves.PushPair(first, second);
    }
    if (cursorRule == 1)
        moves.cursor = moves.count / 2;
    else if (cursorRule == 2)
        moves.cursor = 0;
    else if (cursorRule == 3)
        moves.cursor = moves.count + 1;
    return moves;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Game game;
    if (!game.ready || size < 5)
        return 0;
    clMatch& match = game.match;
    u32 number;
    std::memcpy(&number, data + 1, sizeof number);
    clMoveList steps = ReadSteps(data + 5, size - 5, (data[0] >> 1) & 3);
    if (!WriteSavedGame(game.path.c_str(),
            { .name = "Fuzz", .number = number, .time = 10, .winnable = (data[0] & 1) != 0 }, steps))
        return 0;
    const auto before = Snapshot(*match.board);
    const u32 cursor = match.moves->cursor, count = match.moves->count, dealt = gSettings.gameNumber;
    if (!match.LoadGame(game.path.c_str())) {
        if (Snapshot(*match.board) != before || match.moves->cursor != cursor || match.moves->count != count
            || gSettings.gameNumber != dealt)
            std::abort();
        return 0;
    }
    u32 pairs = 0;
    match.CountSteps(&pairs, nullptr);
    u32 present = 0;
    match.board->CountTiles(&present, nullptr);
    if (present + 2 * pairs != (match.board->count & ~1u))
        std::abort();
    return 0;
}
