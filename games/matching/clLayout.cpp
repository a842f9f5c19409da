// Loading a board from its layout file and the blocking rule.
#include "games/matching/clLayout.h"

#include "library/core/clFile.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

u32 Extent(double span)
{
    return u32(std::ceil(span) + 1.01);
}

double Offset(double smallest, double span)
{
    return smallest - (std::ceil(span) - span) / 2;
}

} // namespace

bool clLayout::Initialize()
{
    fTiles.reset(new (std::nothrow) clTilePiece[kMaxLayoutTiles]);
    return fTiles != nullptr;
}

bool clLayout::LoadFile(const char* path)
{
    clFile file;
    if (!path || !file.Open(path))
        return false;
    const u32 size = file.GetSize();
    file.Seek(0);
    if (size == 0 || size > kLayoutHeaderSize + kMaxLayoutTiles * kLayoutRecordSize + (1u << 20))
        return false;
    std::vector<u8> bytes(size);
    if (!file.ReadData(bytes.data(), size))
        return false;
    return LoadFromBytes(bytes.data(), size);
}

bool clLayout::LoadFromBytes(const u8* bytes, u32 size)
{
    clLayoutHeader header;
    std::vector<clLayoutRecord> records;
    if (!fTiles || !ParseLayoutFile(bytes, size, &header, &records))
        return false;

    count = header.count;
    double smallest[3] = { 0, 0, 0 };
    double largest[3] = { 0, 0, 0 };
    for (u32 i = 0; i < count; ++i) {
        const clLayoutRecord& record = records[i];
        clTilePiece& tile = fTiles[i];
        tile.number = i;
        tile.present = false;
        tile.SetPosition(record.where.column, record.where.row, record.where.level);
        for (u32 k = 0; k < kLayoutListSize; ++k) {
            neighbours[i][k] = record.neighbours[k];
            covered[i][k] = record.covered[k];
        }
        const double values[3] = { record.where.column, record.where.row, record.where.level };
        for (int axis = 0; axis < 3; ++axis) {
            if (i == 0 || values[axis] < smallest[axis])
                smallest[axis] = values[axis];
            if (i == 0 || values[axis] > largest[axis])
                largest[axis] = values[axis];
        }
    }
    const double span[3] = { largest[0] - smallest[0], largest[1] - smallest[1], largest[2] - smallest[2] };
    width = count ? Extent(span[0]) : 1;
    height = count ? Extent(span[1]) : 1;
    depth = count ? Extent(span[2]) : 1;
    if (count > 0) {
        const double column = Offset(smallest[0], span[0]);
        const double row = Offset(smallest[1], span[1]);
        const double level = Offset(smallest[2], span[2]);
        for (u32 i = 0; i < count; ++i) {
            fTiles[i].column -= column;
            fTiles[i].row -= row;
            fTiles[i].layer -= level;
        }
    }
    return true;
}

clTilePiece* clLayout::GetTile(u32 n)
{
    return fTiles && n < count ? &fTiles[n] : nullptr;
}

clTilePiece* clLayout::GetTileAt(i32 n)
{
    return n < 0 ? nullptr : GetTile(u32(n));
}

bool clLayout::IsBlocked(const clTilePiece* tile) const
{
    if (!tile || !tile->present || !fTiles || tile->number >= count)
        return false;
    bool left = false;
    bool right = false;
    for (i32 entry : neighbours[tile->number]) {
        if (entry < 0)
            break;
        const clTilePiece& other = fTiles[entry];
        if (!other.present)
            continue;
        if (other.layer > tile->layer)
            return true;
        (other.column < tile->column ? left : right) = true;
    }
    return left && right;
}

bool clLayout::IsEmpty() const
{
    for (u32 i = 0; fTiles && i < count; ++i) {
        if (fTiles[i].present)
            return false;
    }
    return true;
}
