// Dealing, returning and turning over the stock and the waste.
#include "games/solitaire/common/clStockWaste.h"

// Keeps two piles in fixed arrays, each with its own count, so a tile moves by popping one end and
// pushing onto the other. ReturnToStock reverses Deal and UndoRedeal reverses Redeal, which lets a
// step be taken back from the counts alone. Loops stop at a bound instead of failing, and entries
// past a count are left as stale values.
void clStockWaste::FillStock(const u16* tiles, u32 count)
{
    stockCount = 0;
    for (u32 i = 0; i < count && i < kCapacity; ++i)
        stock[stockCount++] = tiles[i];
}

u32 clStockWaste::Deal(u32 most)
{
    u32 moved = 0;
    while (moved < most && stockCount > 0 && wasteCount < kCapacity) {
        // A stock of 5, 6, 7 from the bottom dealt with most = 2 lays 7 and then 6 on the waste.
        waste[wasteCount++] = stock[--stockCount];
        ++moved;
    }
    return moved;
}

void clStockWaste::ReturnToStock(u32 count)
{
    for (u32 i = 0; i < count && wasteCount > 0 && stockCount < kCapacity; ++i)
        stock[stockCount++] = waste[--wasteCount];
}

void clStockWaste::Redeal()
{
    if (stockCount > 0)
        return;
    // Both arrays fill from entry 0, so the copy runs backwards: waste 7, 6, 5 becomes stock 5, 6,
    // 7 and the 7 is dealt first again.
    for (u32 i = 0; i < wasteCount; ++i)
        stock[i] = waste[wasteCount - 1 - i];
    stockCount = wasteCount;
    wasteCount = 0;
}

void clStockWaste::UndoRedeal()
{
    if (wasteCount > 0)
        return;
    for (u32 i = 0; i < stockCount; ++i)
        waste[i] = stock[stockCount - 1 - i];
    wasteCount = stockCount;
    stockCount = 0;
}

bool clStockWaste::RedealNamed(u32 entry, u32 tile)
{
    if (stockCount > 0 || entry != wasteCount || tile != WasteTop())
        return false;
    Redeal();
    return true;
}

bool clStockWaste::BoardPosition(
    const clMove& place, double row, double* column, double* placeRow, double* level) const
{
    u32 entry = 0;
    if (!place.GetStock(&entry) && !place.GetWaste(&entry))
        return false;
    const bool stock = place.kind == clMove::kStock;
    *column = stock ? 0.5 : 2.0;
    *placeRow = row;
    *level = EntryLevel(entry, stock ? stockCount : wasteCount);
    return true;
}

void clStockWaste::PushWaste(u16 tile)
{
    if (wasteCount < kCapacity)
        waste[wasteCount++] = tile;
}

u16 clStockWaste::PopWaste()
{
    return wasteCount ? waste[--wasteCount] : kNoTile;
}

void clStockWaste::DumpPiles(std::string& out, const std::vector<u32>& faces) const
{
    const auto put = [&](const char* name, const u16* tiles, u32 count, const char* mark) {
        out += name;
        for (u32 i = 0; i < count; ++i)
            out += mark + (tiles[i] < faces.size() ? FaceCode(faces[tiles[i]]) : std::string("?"));
        out += count ? "\n" : " .\n";
    };
    put("stock:", stock, stockCount, " -");
    put("waste:", waste, wasteCount, " ");
}
