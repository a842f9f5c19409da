// The layout editor's tiles, history, working records, loading and saving.
#include "games/matching/clEditorModel.h"

#include "games/matching/clLayoutIndex.h"
#include "library/core/clFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace {

// Working records hold whole 1/96 units, so places sort and compare exactly. The grid steps of
// 1/2, 1/4 and 1/8 tile come to 48, 24 and 12 units, with nothing lost to rounding.
constexpr double kUnit = 96;
// The smallest tile count SaveLayout indexes as big: 144 tiles are still custom, 145 are big.
constexpr u32 kBigLayout = 145;

const char kTooFewTiles[] = "A layout needs at least two tiles. Please place more tiles before saving.";
const char kTooFewFree[] = "At the start of a game fewer than two tiles of this layout are free, so it "
                           "cannot be played. Please free more tiles before saving.";
const char kWriteProtected[] = "This layout is write protected and should not be overwritten.  Please try "
                               "saving again with a different file name.";
const char kOddCount[] = "This layout has %u tiles. The game deals tiles in pairs, so a layout needs an even "
                         "number of them. Please place or remove one tile before saving.";
const char kOverlap[] = "Two tiles overlap (column %g, row %g, level %g and column %g, row %g, level %g), "
                        "where the game would draw one over the other. Please remove one of them before "
                        "saving.";
const char kNoFolder[] = "The layout cannot be saved as \"%s\": there is no folder \"%s\". A slash (/) in a "
                         "file name names a folder, so a file name cannot hold one. Please choose a name "
                         "without a slash, or a folder that exists.";
const char kLayoutExtension[] = ".layout";

// For values from zero up, adding a half before cutting the fraction rounds to the nearest unit:
// 2.5 becomes 240.5 and then 240.
i32 ToUnits(double value)
{
    return i32(std::trunc(value * kUnit + 0.5));
}

// Steps per tile unit. An unknown mode gives 0, which Snap takes as no grid at all, so the tile
// follows the pointer freely.
u32 GridSteps(u32 mode)
{
    switch (mode) {
    case kEditorGridLarge:
        return 2;
    case kEditorGridSmall:
        return 4;
    case kEditorGridTiny:
        return 8;
    default:
        return 0;
    }
}

// Adds half a tile, then rounds to the nearest 1/steps. SnapPosition takes 1 off again, which
// leaves the tile's corner half a tile before the pointer. With 2 steps, 3.3 becomes 3.8 and then
// 4.0, so the corner is 3.0 and the centre 3.5.
double Snap(double value, u32 steps)
{
    return steps ? std::floor((value + 0.5) * steps + 0.5) / steps : value + 0.5;
}

bool ReadWholeFile(const std::string& path, std::vector<u8>* bytes, std::string* reason)
{
    clFile file;
    if (!file.Open(path.c_str())) {
        *reason = "The file could not be opened.";
        return false;
    }
    const u32 size = file.GetSize();
    file.Seek(0);
    // Tested before the buffer is sized, so an oversized file costs no memory.
    if (size > kMaxImportBytes) {
        *reason = "The file is too large for a layout.";
        return false;
    }
    bytes->resize(size);
    // An empty file skips the read and succeeds with no bytes; whether that is a layout is left to
    // the parser.
    if (size > 0 && !file.ReadData(bytes->data(), size)) {
        *reason = "The file could not be read.";
        return false;
    }
    return true;
}

// The values go through C varargs, so each must match its format exactly: a u32 for %u, a double
// for %g, a char pointer for %s. A text longer than the buffer is cut, not overrun.
std::string FormatMessage(const char* format, auto... values)
{
    char text[kMaxLayoutPath * 2 + 400];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// Tuples compare from the first member on, so level decides before row and row before column.
// Sorting and searching must both use this key.
std::tuple<i32, i32, i32> Key(const clEditorTile& tile)
{
    return { tile.z, tile.y, tile.x };
}

} // namespace

clEditorModel::clEditorModel()
    : fTiles(new clTilePiece[kSlots])
{
    // The editor deals no faces: every tile, placed by hand, opened or imported, shows blank.
    for (u32 slot = 0; slot < kSlots; ++slot) {
        fTiles[slot].number = slot;
        fTiles[slot].face = kBlankFace;
    }
    // CollectTiles adds at most one record per slot, so fWork never outgrows this and its records
    // do not move while fOrder points at them.
    fWork.reserve(kSlots);
    fOrder.reserve(kSlots);
}

bool clEditorModel::Overlaps(double left, double top, double level) const
{
    for (u32 slot = 0; slot < kSlots; ++slot) {
        const clTilePiece& tile = fTiles[slot];
        if (tile.present && TilesOverlap({ tile.column, tile.row, tile.layer }, { left, top, level }))
            return true;
    }
    return false;
}

// Works with corners, as the overlap test does, but answers the centre. The level is the lowest
// one, counted in whole steps from 0, where the tile overlaps nothing, so pointing at a stack
// lands on or within it wherever there is room.
clEditorSnap clEditorModel::SnapPosition(const clEditorScreen& screen, clPoint point) const
{
    const u32 steps = GridSteps(gridMode);
    const double left = Snap(screen.ColumnAt(point.h), steps) - 1;
    const double top = Snap(screen.RowAt(point.v), steps) - 1;
    // A present tile overlaps at most two whole levels, so the search ends within 2 x 576 + 1 steps.
    double level = 0;
    while (Overlaps(left, top, level))
        level += 1;
    return { left + 0.5, top + 0.5, level };
}

// Takes off the half that SnapPosition added: a centre at column 3.5 shows as x: 3.00.
std::string clEditorModel::SnapText(const clEditorSnap& snap)
{
    char text[96];
    std::snprintf(
        text, sizeof text, "x: %.2f, y: %.2f, z: %.2f", snap.column - 0.5, snap.row - 0.5, snap.level);
    return text;
}

// Uses the lowest free slot, so a deleted tile's slot can be taken again by a later placement.
// History steps name slots and are therefore only right when applied in order. Overlap is not
// tested here; the level is taken as the snap gives it.
bool clEditorModel::PlaceTile(const clEditorSnap& snap, u32* placed)
{
    u32 slot = 0;
    while (slot < kSlots && fTiles[slot].present)
        ++slot;
    const clLayoutPosition where = { snap.column - 0.5, snap.row - 0.5, snap.level };
    if (slot == kSlots || !IsInEditingArea(where))
        return false;
    clMove from;
    clMove to;
    from.SetStock(slot);
    to.SetPosition(where.column, where.row, where.level);
    clMoveStep step;
    step.SetMove(slot, &from, &to);
    // The placement itself runs through RedoStep, so placing a tile and redoing it later cannot
    // differ.
    RedoStep(step);
    moves.Push(&step);
    if (placed)
        *placed = slot;
    return true;
}

bool clEditorModel::DeleteTile(u32 slot)
{
    if (slot >= kSlots || !fTiles[slot].present)
        return false;
    const clTilePiece& tile = fTiles[slot];
    clMove from;
    clMove to;
    // The step carries the old position because the slot alone would not tell Undo where to put
    // the tile back.
    from.SetPosition(tile.column, tile.row, tile.layer);
    to.SetStock(slot);
    clMoveStep step;
    step.SetMove(slot, &from, &to);
    RedoStep(step);
    moves.Push(&step);
    return true;
}

// Forward, a step from a stock place puts its tile at the step's to place; backward, a step to a
// stock place puts it back at its from place. Any other step takes the tile away.
void clEditorModel::ApplyStep(const clMoveStep& step, bool forward)
{
    u32 slot = 0;
    clMove from;
    clMove to;
    // A step that holds no move, or names a slot out of range, changes nothing and leaves the
    // modified flag alone.
    if (!step.GetMove(&slot, &from, &to) || slot >= kSlots)
        return;
    // Backward swaps the two ends. A deletion goes from a position to stock: forward, the stock
    // end is a position, so the tile goes; backward, it is the stock place, so the tile returns to
    // its from position.
    const clMove& stock = forward ? from : to;
    const clMove& place = forward ? to : from;
    clTilePiece& tile = fTiles[slot];
    tile.present = stock.kind == clMove::kStock;
    if (tile.present)
        tile.SetPosition(place.x, place.y, place.z);
    // Undoing counts as a change too, and so does Replay, which is why TakeImport clears the flag
    // last.
    modified = true;
}

void clEditorModel::RedoStep(const clMoveStep& step)
{
    ApplyStep(step, true);
}

void clEditorModel::UndoStep(const clMoveStep& step)
{
    ApplyStep(step, false);
}

bool clEditorModel::Undo()
{
    const clMoveStep* step = moves.Undo();
    if (!step)
        return false;
    UndoStep(*step);
    return true;
}

bool clEditorModel::Redo()
{
    const clMoveStep* step = moves.Redo();
    if (!step)
        return false;
    RedoStep(*step);
    return true;
}

void clEditorModel::Snapshot()
{
    TakeSnapshot(snapshot, moves);
}

// Builds the board from nothing: clears every slot, then redoes steps until the cursor is reached.
// Afterwards tiles and history agree, whatever was on the grid before.
void clEditorModel::Replay(u32 cursor)
{
    for (u32 slot = 0; slot < kSlots; ++slot)
        fTiles[slot].present = false;
    moves.cursor = 0;
    while (moves.cursor < cursor) {
        const clMoveStep* step = moves.Redo();
        // Without this the loop would not end if the history held fewer steps than asked for.
        if (!step)
            break;
        RedoStep(*step);
    }
}

bool clEditorModel::UndoSnap()
{
    if (!snapshot)
        return false;
    // A copy, so the snapshot stays and can be returned to again. The cursor comes with it and is
    // passed to Replay by value, since Replay sets the member back to 0 before it starts.
    moves = *snapshot;
    Replay(moves.cursor);
    return true;
}

void clEditorModel::Clear()
{
    for (u32 slot = 0; slot < kSlots; ++slot)
        fTiles[slot].present = false;
    modified = false;
    layoutName.clear();
    layoutPath.clear();
    moves.Empty();
    snapshot.reset();
    // fOrder points into fWork, so the two are always emptied together.
    fWork.clear();
    fOrder.clear();
    fRecords.clear();
}

void clEditorModel::CollectTiles()
{
    fWork.clear();
    fOrder.clear();
    fRecords.clear();
    for (u32 slot = 0; slot < kSlots; ++slot) {
        clTilePiece& tile = fTiles[slot];
        double column = 0;
        double row = 0;
        double level = 0;
        if (!tile.GetPosition(&column, &row, &level))
            continue;
        clEditorTile work;
        work.tile = &tile;
        work.slot = slot;
        work.x = ToUnits(column);
        work.y = ToUnits(row);
        work.z = ToUnits(level);
        work.neighbours.fill(-1);
        fWork.push_back(work);
    }
    // Pointers are taken only once fWork is complete, so adding a record cannot leave one
    // dangling.
    for (clEditorTile& work : fWork)
        fOrder.push_back(&work);
    // Stable, so tiles at the very same place stay in slot order.
    std::stable_sort(fOrder.begin(), fOrder.end(),
        [](const clEditorTile* a, const clEditorTile* b) { return Key(*a) < Key(*b); });
}

// Needs fOrder fresh from CollectTiles: the search below relies on its sorting by key, which the
// writer's order need not keep.
void clEditorModel::OrderTiles()
{
    std::vector<clLayoutPosition> positions;
    positions.reserve(fOrder.size());
    for (const clEditorTile* work : fOrder)
        positions.push_back({ work->x / kUnit, work->y / kUnit, work->z / kUnit });
    fRecords = BuildLayoutRecords(positions);

    // The writer answers positions, not tiles: each record takes the first unused working record
    // at its place, so tiles sharing a place keep their collected order.
    std::vector<clEditorTile*> byPlace = fOrder;
    std::vector<bool> used(byPlace.size(), false);
    std::vector<clEditorTile*> order;
    order.reserve(fRecords.size());
    for (const clLayoutRecord& record : fRecords) {
        clEditorTile probe;
        // Record positions are fractions again; rounding brings them back to the whole units the
        // keys compare.
        probe.x = i32(std::lround(record.where.column * kUnit));
        probe.y = i32(std::lround(record.where.row * kUnit));
        probe.z = i32(std::lround(record.where.level * kUnit));
        auto at = std::lower_bound(byPlace.begin(), byPlace.end(), &probe,
            [](const clEditorTile* a, const clEditorTile* b) { return Key(*a) < Key(*b); });
        // The search gives the first tile at the place. With two tiles there, the first record
        // takes k and the second skips it for k + 1.
        size_t k = size_t(at - byPlace.begin());
        while (k < byPlace.size() && used[k])
            ++k;
        if (k == byPlace.size() || Key(*byPlace[k]) != Key(probe))
            break;
        used[k] = true;
        order.push_back(byPlace[k]);
    }
    // Only a complete match replaces the order; after an early break the tiles stay sorted by
    // level, row and column.
    if (order.size() == fOrder.size())
        fOrder = std::move(order);
    LinkTiles();
}

void clEditorModel::LinkTiles()
{
    // Neighbour entries are record indices and are used here as indices into fOrder, so the two
    // must be equally long. Otherwise the lists stay empty and no tile counts as blocked.
    const bool linked = fRecords.size() == fOrder.size();
    for (size_t i = 0; i < fOrder.size(); ++i) {
        clEditorTile& a = *fOrder[i];
        a.neighbours.fill(-1);
        if (linked)
            std::copy(fRecords[i].neighbours.begin(), fRecords[i].neighbours.end(), a.neighbours.begin());
        bool left = false;
        bool right = false;
        bool above = false;
        for (i32 entry : a.neighbours) {
            if (entry < 0)
                break;
            const clEditorTile& b = *fOrder[size_t(entry)];
            if (b.z > a.z)
                above = true;
            else if (b.z == a.z)
                (b.x < a.x ? left : right) = true;
        }
        // Blocked means something above, or neighbours on both sides at the same level. A tile
        // with only a left neighbour stays free, and neighbours on a lower level do not matter.
        a.tile->faceDown = above || (left && right);
    }
}

std::vector<clLayoutRecord> clEditorModel::BuildRecords()
{
    CollectTiles();
    OrderTiles();
    return fRecords;
}

// Counts the face-up tiles, so the answer is only as fresh as the last LinkTiles.
u32 clEditorModel::FreeCount() const
{
    u32 free = 0;
    for (const clEditorTile* work : fOrder)
        free += !work->tile->faceDown;
    return free;
}

// Position k goes to slot k, and positions beyond the last slot are dropped. The steps are only
// recorded in the loop; Replay then puts the tiles down, so one Undo takes away the last tile of
// the list.
void clEditorModel::RebuildFromRecords(const std::vector<clLayoutPosition>& positions)
{
    moves.Empty();
    for (u32 k = 0; k < positions.size() && k < kSlots; ++k) {
        clMove from;
        clMove to;
        from.SetStock(k);
        to.SetPosition(positions[k].column, positions[k].row, positions[k].level);
        moves.PushMove(k, &from, &to);
    }
    Replay(moves.count);
}

void clEditorModel::TakeImport(const clLayoutImport& layout, const std::string& path)
{
    if (layout.hasTitle)
        layoutName = layout.title;
    layoutPath = path;
    RebuildFromRecords(layout.positions);
    // Must follow the rebuild, whose steps set the flag; a layout just opened has nothing to save.
    modified = false;
}

bool clEditorModel::LoadLayoutFile(const std::string& path, std::string* reason)
{
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, &bytes, reason))
        return false;
    const clLayoutImport layout = ParseEditorLayoutFile(bytes.data(), bytes.size());
    // Refused before the model is touched, so the layout being edited survives a file that does
    // not parse.
    if (!layout.ok) {
        *reason = layout.reason;
        return false;
    }
    TakeImport(layout, path);
    return true;
}

bool clEditorModel::ImportFile(const std::string& path, std::string* reason)
{
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, &bytes, reason))
        return false;
    const clLayoutImport layout = ImportLayoutData(bytes.data(), bytes.size(), path.c_str());
    if (!layout.ok) {
        *reason = layout.reason;
        return false;
    }
    TakeImport(layout, path);
    return true;
}

// The comparison minds case: "a.layout" stays, "a.LAYOUT" becomes "a.LAYOUT.layout". The length
// test comes first because a shorter name would make the start position wrap around.
std::string clEditorModel::SavePath(const std::string& chosen)
{
    const size_t length = sizeof kLayoutExtension - 1;
    const bool ends
        = chosen.size() >= length && chosen.compare(chosen.size() - length, length, kLayoutExtension) == 0;
    return ends ? chosen : chosen + kLayoutExtension;
}

// Recollects first, since the counts read fOrder and the free flags, which placing and deleting do
// not update. The first failed test gives the only message.
clEditorSaveCheck clEditorModel::CheckPlayable(std::string* message)
{
    CollectTiles();
    OrderTiles();
    message->clear();
    // Catches the empty grid as well, whose count of 0 would pass the even test.
    if (TileCount() < 2) {
        *message = kTooFewTiles;
        return clEditorSaveCheck::TooFewTiles;
    }
    if (TileCount() % 2 != 0) {
        *message = FormatMessage(kOddCount, TileCount());
        return clEditorSaveCheck::OddCount;
    }
    if (FreeCount() < 2) {
        *message = kTooFewFree;
        return clEditorSaveCheck::TooFewFree;
    }
    std::vector<clLayoutPosition> positions;
    positions.reserve(fOrder.size());
    for (const clEditorTile* work : fOrder)
        positions.push_back({ double(work->x) / kUnit, double(work->y) / kUnit, double(work->z) / kUnit });
    // The indices found refer to positions, which has the same order as fOrder.
    size_t first = 0, second = 0;
    if (FindOverlap(positions, &first, &second)) {
        const clLayoutPosition& a = positions[first];
        const clLayoutPosition& b = positions[second];
        *message = FormatMessage(kOverlap, a.column, a.row, a.level, b.column, b.row, b.level);
        return clEditorSaveCheck::Overlap;
    }
    return clEditorSaveCheck::Ready;
}

clEditorSaveCheck clEditorModel::CheckSave(const std::string& path, std::string* message)
{
    const clEditorSaveCheck playable = CheckPlayable(message);
    if (playable != clEditorSaveCheck::Ready)
        return playable;
    // The save panel takes a typed "a/b" for the file b in a folder a, there or not.
    const QFileInfo file(QString::fromStdString(path));
    if (!file.dir().exists()) {
        *message = FormatMessage(kNoFolder, file.fileName().toUtf8().constData(),
            QDir::toNativeSeparators(file.path()).toUtf8().constData());
        return clEditorSaveCheck::NoFolder;
    }
    clFile existing;
    // Nothing to open there means nothing to replace; the message is still empty from
    // CheckPlayable.
    if (!existing.Open(path.c_str()))
        return clEditorSaveCheck::Ready;
    if (!IsLayoutWritable(path.c_str())) {
        *message = kWriteProtected;
        return clEditorSaveCheck::WriteProtected;
    }
    *message = "Do you want to overwrite the existing file?";
    // Not a refusal: the message is a question, and the caller may save after a yes.
    return clEditorSaveCheck::Overwrite;
}

bool clEditorModel::WriteLayoutFile(const std::string& path)
{
    // Derives the records anew, so the file holds the tiles as they are now. It also refreshes
    // fOrder, which SaveLayout's tile count relies on.
    BuildRecords();
    std::vector<clLayoutPosition> positions;
    positions.reserve(fRecords.size());
    for (const clLayoutRecord& record : fRecords)
        positions.push_back(record.where);
    const std::string title = CutLayoutTitle(layoutName, kLayoutTitleSize);
    // The leading :: is needed: the member of the same name would hide the free function that
    // writes the file.
    return ::WriteLayoutFile(path.c_str(), title.c_str(), 0, positions);
}

bool clEditorModel::SaveLayout(const std::string& path)
{
    // A failed write returns before the index, the path or the modified flag change, so the layout
    // still counts as unsaved.
    if (!WriteLayoutFile(path))
        return false;
    // The index holds the title the header got.
    const std::string title = CutLayoutTitle(layoutName, kLayoutTitleSize);
    // A layout without a title is written but gets no row in the index.
    if (!title.empty())
        AddLayout(title.c_str(), path.c_str(), TileCount() < kBigLayout ? kLayoutKindCustom : kLayoutKindBig);
    // The next save offers this file, and a test play finds its row by it.
    layoutPath = path;
    modified = false;
    return true;
}
