// The stacked board of the tile-matching game: the positions of one layout file, a tile record per
// position, the two relations that decide which tiles are free and where a tile may be laid, and
// the deals, shuffles and pair lists the matching game plays with.
#pragma once

#include "framework/clCheckpoints.h"
#include "framework/clMoveList.h"
#include "framework/clTilePiece.h"
#include "games/matching/clLayoutFile.h"
#include "library/core/clGeometry.h"
#include "library/core/clRandom.h"
#include "library/core/clTypes.h"

#include <functional>
#include <memory>
#include <vector>

class clTileView;

// What a history changes on a board: which tiles are present, their faces and the shuffles'
// generator. Everything else follows from the layout and the deal.
struct clLayoutState {
    static constexpr u16 kTaken = 0x8000;
    clRandom random;
    // Per position below the board's count: its face, with kTaken for a tile taken away.
    std::vector<u16> tiles;
};

// Four copies of the 144-tile set, the faces of the next deal; rebuilt by every deal.
extern u32 gFaceTable[kMaxLayoutTiles];

class clLayout {
public:
    // A shuffle of a board that can offer a pair is repeated until it does, at most this often: a
    // generator that no longer moves (deal 2147483647) would otherwise repeat one arrangement forever.
    static constexpr u32 kMaxShuffles = 10000;
    // Dead ends of the winnable generator before it gives up and the deal is made plainly.
    static constexpr u32 kMaxDeadEnds = 2000;

    clLayout();
    ~clLayout();
    clLayout(const clLayout&) = delete;
    clLayout& operator=(const clLayout&) = delete;

    // Creates the tile view and the 576 tile records; false (nothing kept) when that fails.
    bool Initialize();
    // The tile records alone, for a board that never reaches the play field (a check of a saved
    // game while another game plays): it leaves the display and every sprite as they are, also
    // when it goes.
    bool InitializeOffField();
    // Reads a whole layout file and recentres its positions in their whole-unit extent, then tells
    // the display the board's extent. A file that does not read or check leaves the board as it was.
    bool LoadFile(const char* path);
    // The same without the settings and the display.
    bool LoadFileAlone(const char* path);
    // The load alone, without the settings and the display.
    bool LoadFromBytes(const u8* bytes, u32 size);
    // Loads a row of the layout index (by title ignoring case, or by number) and makes its title the
    // current layout name.
    bool LoadName(const char* title);
    bool LoadIndex(u32 row);

    void BuildFaceTable();
    // Faces of the face table on every position below the count rounded down to even; no position
    // of an earlier deal stays present.
    void Deal();
    // One shuffle of the faces of the present tiles among themselves, drawn from shuffleRandom.
    void Shuffle();
    // Shuffles until a free pair exists (at least once, at most kMaxShuffles times), and all of
    // that `times` times over. False, with no draw made, when no arrangement of the present faces
    // can give one.
    bool ShuffleUntilPair(u32 times = 1);
    // ShuffleUntilPair for the shuffles that are steps `first` on of the history, keeping the
    // position before each of them that is a checkpoint's step.
    bool ShuffleSteps(u32 first, u32 times);
    clLayoutState SavePosition() const;
    // The position a checkpoint kept; false, with the board as it was, for one of another layout.
    bool RestorePosition(const clLayoutState& position);
    // A deal by construction that can be won by taking the pairs in reverse order. False when the
    // generator gave up (at kMaxDeadEnds, or rather than keep a board that lacks tiles); the board
    // then holds no tile.
    bool GenerateWinnable(bool first);
    u32 CollectPlaceable();
    u32 FilterPlaceable(u32 n);
    // The candidate list of CollectPlaceable and FilterPlaceable, and the dead-end counter.
    static u32 Candidate(u32 n);
    static u32 DeadEnds();
    // The positions the last generation laid, in order (pair k is n = 2k and 2k + 1); 576 past them.
    static u32 LaidCount();
    static u32 Laid(u32 n);

    bool IsBlocked(const clTilePiece* tile) const;
    bool IsFree(const clTilePiece* tile) const { return tile && tile->present && !IsBlocked(tile); }
    bool IsEmpty() const;
    bool NoMoves() const;
    bool IsLost() const;
    // Whether a shuffle can offer a pair: two free tiles and two present tiles of one match class.
    // Faces do not decide which tiles are free, so some arrangement then puts a pair on them.
    bool CanPairBecomeFree() const;
    // Present tiles, and the pairs that can be taken now.
    void CountTiles(u32* tiles, u32* matches) const;

    clTilePiece* GetTile(u32 n);
    const clTilePiece* GetTile(u32 n) const;
    clTilePiece* GetTileAt(i32 n);

    // Pair steps; null when there is none (or no list could be made).
    std::unique_ptr<clMoveList> FindAllMatches() const;
    std::unique_ptr<clMoveList> FindMatchesFor(const clTilePiece* tile) const;
    // The tile whose face, shrunk by 2 pixels on every side, holds the point; higher tiles first.
    clTilePiece* HitTest(const clPoint* point);

    // Pane 1 " tiles: %u", pane 2 " matches: %u" through the pane writer, when one is set.
    void UpdateStatus() const;
    // The play window's status panes (the game installs the interface hub's).
    std::function<void(u32 pane, const char* text)> setPaneText;

    void ShowAll();
    void AddAllSprites();
    void RefreshAll();
    // Redraws these tiles alone (present ones), their selection marks cleared.
    void RefreshTiles(const std::vector<clTilePiece*>& tiles);
    void RedrawMarks();
    void ShowTile(clTilePiece* tile);
    void HighlightTile(clTilePiece* tile);
    void HideTile(clTilePiece* tile);

    // Darkening of a tile at this level: the top level of the board gets the least.
    u32 ShadeFor(double level) const;
    clTileView* TileView() const { return fView.get(); }

    // gRandom as the deal left it, which the shuffles alone continue: a draw made elsewhere between
    // the deal and a shuffle (a sheet's Random button) cannot change what the shuffle gives, so a
    // live shuffle and its replay from the saved steps arrange the tiles alike.
    clRandom shuffleRandom;
    // Positions of the history played on this board since its last deal, and that deal.
    clCheckpoints<clLayoutState> checkpoints;
    u32 checkpointsDeal = 0;
    bool checkpointsWinnable = false;
    u32 count = 0;
    u32 width = 0;
    u32 height = 0;
    u32 depth = 0;
    i32 covered[kMaxLayoutTiles][kLayoutListSize] = {};
    i32 neighbours[kMaxLayoutTiles][kLayoutListSize] = {};

private:
    bool LoadPath(const char* path, const char* title);
    void Place(u32 position, u32 face);
    void Lay(u32 position, u32 face);
    // One attempt of the generator; answers the tiles laid.
    u32 LayPairs(bool* deadEndA);
    void AddWithoutAnimation();

    std::unique_ptr<clTileView> fView;
    std::unique_ptr<clTilePiece[]> fTiles;
};

// The placement test of the winnable generator and its row tests (a row is clear on one side when
// no tile of it is present there, nor beyond the absent ones).
bool CanPlace(const clLayout& board, u32 position);
bool IsLeftClear(const clLayout& board, i32 position);
bool IsRightClear(const clLayout& board, i32 position);

// A deal of the matching game from its number alone: gRandom seeded with it, then a plain deal
// shuffled until it offers a pair, or a winnable one. Answers whether the deal is winnable; a
// generation that gives up deals the number plainly, exactly as without the flag.
bool DealNumber(clLayout& board, u32 number, bool winnable);
// The plain deal from the generator's current state: shuffled at least once.
void DealPlain(clLayout& board);
