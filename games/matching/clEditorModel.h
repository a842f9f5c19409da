// What the layout editor edits, apart from drawing: the tiles on the editing grid, their history of
// placements and deletions, the working records derived from them (board order, neighbour lists,
// which tiles would be blocked), and loading, importing and saving layouts.
#pragma once

#include "framework/clMoveList.h"
#include "framework/clTilePiece.h"
#include "games/matching/clLayoutFile.h"
#include "games/matching/clLayoutImport.h"
#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// The board the display is given for the editor: the editing area and a margin for stacks.
constexpr u32 kEditorBoardColumns = 21;
constexpr u32 kEditorBoardRows = 14;
constexpr u32 kEditorBoardLevels = 17;

// What the editor needs of the play field to turn a pointer into board units.
class clEditorScreen {
public:
    virtual ~clEditorScreen() = default;
    // Fractional column and row under a pixel, at level 0.
    virtual double ColumnAt(i32 x) const = 0;
    virtual double RowAt(i32 y) const = 0;
};

// The grid point under the pointer: the centre a new tile would have, and the level it would land on.
struct clEditorSnap {
    double column = 0;
    double row = 0;
    double level = 0;
};

// Working record of a present tile, in 1/96 of a tile unit.
struct clEditorTile {
    clTilePiece* tile = nullptr;
    u32 slot = 0;
    i32 x = 0;
    i32 y = 0;
    i32 z = 0;
    // Positions in the drawing order, ended by -1 when fewer than 8.
    std::array<i32, kLayoutListSize> neighbours {};
};

// The grid sizes of the View menu; stored in the "gridsize" setting.
enum : u32 {
    kEditorGridLarge = 0,
    kEditorGridSmall = 1,
    kEditorGridTiny = 2,
};

enum class clEditorSaveCheck {
    Ready,
    // A writable file is there: ask before replacing it.
    Overwrite,
    WriteProtected,
    TooFewTiles,
    // The game deals pairs: the last tile of an odd count would stay a hole.
    OddCount,
    TooFewFree,
    // Two tiles take room from each other: the game would draw one half over the other.
    Overlap,
    // The file name names a folder that is not there, as a name with a slash does.
    NoFolder,
};

class clEditorModel {
public:
    static constexpr u32 kSlots = kMaxLayoutTiles;

    clEditorModel();
    clEditorModel(const clEditorModel&) = delete;
    clEditorModel& operator=(const clEditorModel&) = delete;

    clTilePiece& Tile(u32 slot) { return fTiles[slot]; }
    const clTilePiece& Tile(u32 slot) const { return fTiles[slot]; }

    // The point's grid place on the current grid and the first level at which the tile fits.
    clEditorSnap SnapPosition(const clEditorScreen& screen, clPoint point) const;
    // The status line for a snap: the corner and level of the tile that would be placed.
    static std::string SnapText(const clEditorSnap& snap);

    // Places a blank tile centred on the snap; false when it lies outside the editing area or all
    // slots are in use. The slot placed goes to slot.
    bool PlaceTile(const clEditorSnap& snap, u32* slot = nullptr);
    bool DeleteTile(u32 slot);
    void RedoStep(const clMoveStep& step);
    void UndoStep(const clMoveStep& step);
    // One history step back or forward; false at the end of the history.
    bool Undo();
    bool Redo();
    void Snapshot();
    // Back to the snapshot's history; false without one.
    bool UndoSnap();
    bool CanUndo() const { return moves.cursor > 0; }
    bool CanRedo() const { return moves.cursor < moves.count; }
    bool HasSnapshot() const { return snapshot != nullptr; }
    // No tiles, no history, no snapshot, no name or path.
    void Clear();

    // Rebuilds the working records of the present tiles, sorted by level, row and column.
    void CollectTiles();
    // Board order by the layout writer's rules, then LinkTiles.
    void OrderTiles();
    // Neighbour lists, and a tile that would be blocked at the start of a game is face down.
    void LinkTiles();
    // The records a save writes, in file order.
    std::vector<clLayoutRecord> BuildRecords();
    const std::vector<clEditorTile*>& Order() const { return fOrder; }
    u32 TileCount() const { return u32(fOrder.size()); }
    // Tiles free at the start of a game, after OrderTiles.
    u32 FreeCount() const;

    // One placement step per position, replayed: the player can undo a loaded layout tile by tile.
    void RebuildFromRecords(const std::vector<clLayoutPosition>& positions);
    // Takes an import that read: its title (when it has one), the path, and its tiles.
    void TakeImport(const clLayoutImport& layout, const std::string& path);
    // Reads a ".layout" file or imports any form; false, with the reason, when nothing was taken.
    bool LoadLayoutFile(const std::string& path, std::string* reason);
    bool ImportFile(const std::string& path, std::string* reason);

    // ".layout" is appended unless the name already ends with it.
    static std::string SavePath(const std::string& chosen);
    // Whether the layout can be played: an even number of tiles, at least two, two of them free at
    // the start, none overlapping another. Ready, or the refusal with its message.
    clEditorSaveCheck CheckPlayable(std::string* message);
    // That, whether path's folder is there and whether a file at path may be replaced; the message
    // to show when not Ready.
    clEditorSaveCheck CheckSave(const std::string& path, std::string* message);
    bool WriteLayoutFile(const std::string& path);
    // Writes, adds the layout to the index, makes path the layout's and clears the modified flag;
    // false when the write fails.
    bool SaveLayout(const std::string& path);

    clMoveList moves;
    std::unique_ptr<clMoveList> snapshot;
    u32 gridMode = kEditorGridLarge;
    bool modified = false;
    // Empty when the layout has none.
    std::string layoutName;
    std::string layoutPath;

private:
    bool Overlaps(double left, double top, double level) const;
    void ApplyStep(const clMoveStep& step, bool forward);
    void Replay(u32 cursor);

    std::unique_ptr<clTilePiece[]> fTiles;
    std::vector<clEditorTile> fWork;
    std::vector<clEditorTile*> fOrder;
    std::vector<clLayoutRecord> fRecords;
};
