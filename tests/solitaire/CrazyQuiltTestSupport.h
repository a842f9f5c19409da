// Helpers of the Crazy Quilt tests: places in the step form and a crafted, empty position on which
// a test lays the tiles it names.
#pragma once

#include "SolitaireTestSupport.h"
#include "games/solitaire/crazyquilt/clCrazyQuiltRules.h"

namespace solitairetest {

inline clMove Quilt(u32 column, u32 row)
{
    return clCrazyQuiltRules::QuiltPlace(column, row);
}

inline clMove QuiltFoundation(u32 pile, u32 level)
{
    return clCrazyQuiltRules::FoundationPlace(pile, level);
}

inline clMove QuiltStock(u32 entry)
{
    return clCrazyQuiltRules::StockPlace(entry);
}

inline clMove QuiltWaste(u32 entry)
{
    return clCrazyQuiltRules::WastePlace(entry);
}

// Nothing on the board; tiles are numbered in the order they are laid.
class QuiltBoard {
public:
    explicit QuiltBoard(const clCrazyQuiltVariant& variant = kCrazyQuiltVariant)
        : rules(variant)
    {
        Clear(rules);
    }

    static void Clear(clCrazyQuiltRules& rules)
    {
        for (auto& column : rules.quilt)
            std::fill(std::begin(column), std::end(column), kNoTile);
        for (auto& pile : rules.foundations)
            std::fill(std::begin(pile), std::end(pile), kNoTile);
        rules.piles.Clear();
        rules.redeals = 0;
    }

    u16 Lay(u32 face)
    {
        const u16 tile = next++;
        rules.faces[tile] = face;
        return tile;
    }
    u16 Put(u32 column, u32 row, u32 face) { return rules.quilt[column][row] = Lay(face); }
    // Faces from level 0 up.
    void Foundation(u32 pile, std::initializer_list<u32> faces)
    {
        u32 level = 0;
        for (u32 face : faces)
            rules.foundations[pile][level++] = Lay(face);
    }
    // Faces from the bottom up; the first tile laid.
    u16 Waste(std::initializer_list<u32> faces)
    {
        const u16 first = next;
        for (u32 face : faces)
            rules.piles.PushWaste(Lay(face));
        return first;
    }
    void Stock(std::initializer_list<u32> faces)
    {
        std::vector<u16> laid;
        for (u32 face : faces)
            laid.push_back(Lay(face));
        rules.piles.FillStock(laid.data(), u32(laid.size()));
    }

    clCrazyQuiltRules rules;

private:
    u16 next = 0;
};

} // namespace solitairetest
