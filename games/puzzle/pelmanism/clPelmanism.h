// The Pelmanism games: the memory board of the rules drawn through the tile view, tiles turned
// two at a time with the mouse, a found pair taken (or a failed one turned back) at the next click.
#pragma once

#include "framework/clTilePiece.h"
#include "games/puzzle/clCheckedBoard.h"
#include "games/puzzle/clPuzzle.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"

// Every game of the family is this class on a row of kPelmanismVariants.
class clPelmanism : public clPuzzle {
public:
    explicit clPelmanism(const clPelmanismVariant& variant);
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

private:
    // The tile records follow the board: faces, flags, kept darkening and cells.
    void SyncTiles();
    void SyncTile(u32 id);
    void TurnUp(u32 id);
    template <class Visit> void ForEachPresent(Visit visit);

    clCheckedBoard<clPelmanismBoard> fChecked;
};
