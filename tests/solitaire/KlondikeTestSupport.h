// Helpers of the Klondike tests: places in the step form and a crafted, empty Klondike position
// on which a test lays the tiles it names.
#pragma once

#include "SolitaireTestSupport.h"
#include "games/solitaire/klondike/clKlondikeRules.h"

namespace solitairetest {

constexpr u32 Flower(u32 n)
{
    return 33 + n;
}

inline clMove Column(u32 column, u32 entry)
{
    return KlondikeColumnEntry(column, entry);
}

inline clMove Stock(u32 entry)
{
    clMove place;
    place.SetStock(entry);
    return place;
}

inline clMove Waste(u32 entry)
{
    clMove place;
    place.SetWaste(entry);
    return place;
}

// Tiles are numbered in the order they are laid.
class KlondikeBoard {
public:
    explicit KlondikeBoard(const clKlondikeVariant& variant = kKlondikeVariant)
        : rules(variant)
    {
        rules.faces.assign(variant.info.tileCount, 0);
        for (auto& column : rules.columns)
            std::fill(std::begin(column), std::end(column), kNoTile);
        std::fill(std::begin(rules.counts), std::end(rules.counts), 0u);
        std::fill(std::begin(rules.faceDown), std::end(rules.faceDown), false);
        rules.foundations.Clear();
        rules.piles.Clear();
    }

    u16 Lay(u32 face, bool down = false)
    {
        const u16 tile = next++;
        rules.faces[tile] = face;
        rules.faceDown[tile] = down;
        return tile;
    }
    // Face-down faces, then face-up ones, onto the end of a column; the first face-up tile.
    u16 Column(u32 column, std::initializer_list<u32> down, std::initializer_list<u32> up)
    {
        for (u32 face : down)
            rules.columns[column][rules.counts[column]++] = Lay(face, true);
        const u16 first = next;
        for (u32 face : up)
            rules.columns[column][rules.counts[column]++] = Lay(face);
        return first;
    }
    u16 Foundation(u32 pile, u32 level, u32 face)
    {
        const u16 tile = Lay(face);
        rules.foundations.Put(pile, level, tile);
        return tile;
    }
    // Stock faces from the bottom up.
    void Stock(std::initializer_list<u32> faces)
    {
        for (u32 face : faces) {
            const u16 tile = Lay(face, true);
            stockTiles[stocked++] = tile;
            rules.piles.FillStock(stockTiles, stocked);
        }
    }
    void Waste(std::initializer_list<u32> faces)
    {
        for (u32 face : faces)
            rules.piles.PushWaste(Lay(face));
    }
    // The dragon, the 1 to `rank` of the suit and, from level 10, the winds on all four piles
    // of a group, up to `levels` levels.
    void Group(u32 group, u32 suit, u32 levels)
    {
        static constexpr u32 kWinds[] = { 33, 30, 32, 31 };
        for (u32 level = 0; level < levels; ++level) {
            for (u32 slot = 0; slot < 4; ++slot) {
                const u32 face = level == 0 ? Dragon(group + 1)
                    : level < 10            ? Suit(level, suit)
                                            : kWinds[slot];
                Foundation(group * 4 + slot, level, face);
            }
        }
    }

    clKlondikeRules rules;

private:
    u16 next = 0;
    u16 stockTiles[144];
    u32 stocked = 0;
};

} // namespace solitairetest
