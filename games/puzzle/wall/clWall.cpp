// The Wall games on the puzzle base; the shared Wall-type play does the work.
#include "games/puzzle/wall/clWall.h"

clWall::clWall(const clWallVariant& variant)
    : clWall(std::make_unique<clWallBoard>(variant))
{
}

clWall::clWall(std::unique_ptr<clWallBoard> rules)
    : fBoard(std::move(rules))
    , board(*fBoard)
    , play(*this, board)
{
}

bool clWall::Initialize()
{
    clWallPlay::SetTints();
    return clPuzzle::Initialize();
}
