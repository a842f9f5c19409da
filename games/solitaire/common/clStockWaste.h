// A face-down stock dealt onto a face-up waste, and turned over again when a game allows: the
// piles, their counts and what shows of them. Entry 0 is each pile's bottom; both fill without
// gaps.
#pragma once

#include "framework/clMoveList.h"
#include "games/solitaire/common/clFaces.h"
#include "library/core/clTypes.h"

#include <string>
#include <vector>

class clStockWaste {
public:
    static constexpr u32 kCapacity = 144;
    // Marker symbols of the stock place: a redeal is still to be had, or not.
    static constexpr u32 kStockUsableSymbol = 14;
    static constexpr u32 kStockSpentSymbol = 15;

    void Clear() { stockCount = wasteCount = 0; }
    // Lays the tiles onto the stock in order, entry 0 first.
    void FillStock(const u16* tiles, u32 count);

    u32 StockCount() const { return stockCount; }
    u32 WasteCount() const { return wasteCount; }
    u16 StockAt(u32 entry) const { return entry < stockCount ? stock[entry] : kNoTile; }
    u16 WasteAt(u32 entry) const { return entry < wasteCount ? waste[entry] : kNoTile; }
    u16 StockTop() const { return stockCount ? stock[stockCount - 1] : kNoTile; }
    u16 WasteTop() const { return wasteCount ? waste[wasteCount - 1] : kNoTile; }

    // Up to `most` tiles, one after another from the stock's top onto the waste, so the stock's
    // former top ends lowest of them; the number moved.
    u32 Deal(u32 most);
    // The last `count` waste tiles back onto the stock in their old order.
    void ReturnToStock(u32 count);
    // The waste turned over onto the empty stock: its top becomes the stock's bottom, so the next
    // pass deals in the same order as the last. Nothing happens while the stock holds tiles.
    void Redeal();
    // The stock turned back into the waste it came from.
    void UndoRedeal();
    // A redeal step names the waste's count, where no tile lies, and the waste's top tile: such a
    // step turns the waste over onto the empty stock; false, with nothing done, for any other.
    bool RedealNamed(u32 entry, u32 tile);

    // Lays `tile` on the waste (a tile taken back from elsewhere), or takes the top one off.
    void PushWaste(u16 tile);
    u16 PopWaste();

    // A pile's top entry lies a level up so it shows above the rest, unless it is alone.
    static u32 EntryLevel(u32 entry, u32 count) { return entry > 0 && entry + 1 == count ? 1 : 0; }
    // A stock or waste place at its board position: the stock at column 0.5 and the waste at 2.0,
    // both on `row`; false for any other place.
    bool BoardPosition(
        const clMove& place, double row, double* column, double* placeRow, double* level) const;
    // Only the two top waste tiles show.
    bool IsWasteShown(u32 entry) const { return entry < wasteCount && entry + 2 >= wasteCount; }
    static u32 StockMarkerSymbol(bool redealPossible)
    {
        return redealPossible ? kStockUsableSymbol : kStockSpentSymbol;
    }

    // The status panes " stock: N" and " waste: N".
    std::string StockPaneText() const { return " stock: " + std::to_string(stockCount); }
    std::string WastePaneText() const { return " waste: " + std::to_string(wasteCount); }
    // The dump lines "stock:" and "waste:", bottom first, the stock face down ("-" before each
    // face) and the waste face up; "." for an empty pile. faces[t] is the face of tile t.
    void DumpPiles(std::string& out, const std::vector<u32>& faces) const;

private:
    u16 stock[kCapacity];
    u16 waste[kCapacity];
    u32 stockCount = 0;
    u32 wasteCount = 0;
};
