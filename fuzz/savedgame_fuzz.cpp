// Reads arbitrary bytes as a saved game, with and without a snapshot list
// attached.
#include "framework/clSavedGame.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/tilvora-savedgame-fuzz-" + std::to_string(::getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    clMoveList moves;
    clMoveList snapshot;
    for (int attached = 0; attached < 2; ++attached) {
        clSavedGame game;
        game.moves = &moves;
        game.snapshot = attached ? &snapshot : nullptr;
        if (game.Load(path.c_str())) {
            while (moves.Undo()) { }
            while (moves.Redo()) { }
        }
        // A snapshot the reader created is ours and goes at the end of this round.
        const std::unique_ptr<clMoveList> created = game.Detach();
    }
    char name[65];
    ReadSavedGameName(path.c_str(), name, sizeof name);
    ::unlink(path.c_str());
    return 0;
}
