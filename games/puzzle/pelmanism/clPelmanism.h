// The Pelmanism games: the memory board of the rules drawn through the tile view, tiles turned
// two at a time with the mouse, a found pair taken (or a failed one turned back) at the next click.
#pragma once

#include "framework/clTilePiece.h"
#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"

class clPelmanism : public clPuzzle {
public:
    clPelmanism()
        : clPelmanism(0)
    {
    }
    ~clPelmanism() override = default;

    bool Initialize() override;
    void Options() override;
    void MouseDown(const clPoint* point) override;
    void Refresh() override;

    bool IsWinnable() override { return true; }
    void Deal() override;
    bool VerifyMoves() override;
    void TakeChecked() override;
    void DropChecked() override;
    void ShowPosition() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void ShowTiles() override;
    void HideTiles() override;
    void DrawMarkers() override { }
    void ApplyMove(const clMoveStep* step) override;
    void UndoMove(const clMoveStep* step) override;
    void RedoMove(const clMoveStep* step) override;
    void UpdateStatus() override;
    i32 GetScore(u32* second) override;

    // The tile whose face, shrunk by 2 pixels, holds the point, among those that can still be
    // turned; kPelmanismNoTile beside them.
    u32 HitTile(const clPoint& point) const;
    // The attempt on show ends: a found pair is taken, a failed one turns face down.
    void CompletePending();

    clPelmanismBoard board;
    clTilePiece tiles[kPelmanismMaxTiles];

protected:
    explicit clPelmanism(u32 variant);

private:
    // The tile records follow the board: faces, flags, kept darkening and cells.
    void SyncTiles();
    void SyncTile(u32 id);
    void TurnUp(u32 id);
    template <class Visit> void ForEachPresent(Visit visit);

    clCheckedBoard<clPelmanismBoard> fChecked;
};

class clBigPelmanism : public clPelmanism {
public:
    clBigPelmanism()
        : clPelmanism(1)
    {
    }
};

class clSmallPelmanism : public clPelmanism {
public:
    clSmallPelmanism()
        : clPelmanism(2)
    {
    }
};

class clPelmanismPairs : public clPelmanism {
public:
    clPelmanismPairs()
        : clPelmanism(3)
    {
    }
};
