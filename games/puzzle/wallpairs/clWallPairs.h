// Wall Pairs: the Wall played two neighbouring tiles of one face at a time, with a list of the
// pairs on the wall behind the hints, the partner a click finds and the picks on show.
#pragma once

#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/wall/clWall.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"

class clWallPairs : public clWall {
public:
    explicit clWallPairs(const clWallVariant& variant = kWallPairsVariant);
    ~clWallPairs() override = default;

    void Hint() override;
    void Accept() override;
    void MouseDown(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;

    bool CanAccept() override { return pairs.CanAccept(); }
    void Deal() override;
    bool VerifyMoves() override;
    void TakeChecked() override;
    void DropChecked() override;
    void ShowPosition() override;
    void ApplyMove(const clMoveStep* step) override { pairs.ApplyMove(step); }
    void UndoMove(const clMoveStep* step) override;
    void RedoMove(const clMoveStep* step) override;
    void UpdateStatus() override;

    // The picks drawn inverted, every other tile with its face.
    void ShowPicks();
    // The tile at the point, kWallNoTile beside every tile.
    u16 TileAt(const clPoint& point) const;

    clWallPairsBoard& pairs;

private:
    void ShowPlaced();

    clCheckedBoard<clWallPairsBoard> fChecked;
};
