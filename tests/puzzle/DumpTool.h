// The dump tool on a puzzle game's own autosave.
#pragma once

#include "support/DumpTool.h"

#include "games/puzzle/clPuzzle.h"
#include "library/core/clDataFile.h"
#include "shell/clSettings.h"

#include <string>

namespace puzzletest {

// Leaves the game, which writes its autosave, and replays that file with the tool.
inline tilvora::test::DumpRun ReplayAutosave(clPuzzle& game)
{
    game.Terminate();
    char path[1024];
    if (!clDataFile::ResolvePath(
            path, sizeof path, (std::string(game.key) + ".vozk").c_str(), gSettings.player))
        return {};
    return tilvora::test::RunDumpTool({ "--replay", QString::fromUtf8(path) });
}

} // namespace puzzletest
