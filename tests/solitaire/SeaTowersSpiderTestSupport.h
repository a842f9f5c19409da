// Helpers of the Sea Towers and Spider tests: crafted, empty positions on which a test lays the
// tiles it names.
#pragma once

#include "SolitaireTestSupport.h"
#include "games/solitaire/seatowers/clSeaTowersRules.h"
#include "games/solitaire/spider/clSpiderRules.h"

namespace solitairetest {

inline clMove Pile(u32 pile, u32 place)
{
    return clSeaTowersRules::PilePlace(pile, place);
}

// Tiles are numbered in the order they are laid.
class SeaTowersBoard {
public:
    explicit SeaTowersBoard(const clSeaTowersVariant& variant = kSeaTowersVariant)
        : rules(variant)
    {
        rules.faces.assign(variant.info.tileCount, 0);
        for (auto& pile : rules.piles)
            std::fill(std::begin(pile), std::end(pile), kNoTile);
        std::fill(std::begin(rules.cells), std::end(rules.cells), kNoTile);
        rules.foundations.Clear();
    }

    u16 Lay(u32 face)
    {
        rules.faces[next] = face;
        return next++;
    }
    // Faces onto the end of a pile; the first tile laid.
    u16 Pile(u32 pile, std::initializer_list<u32> faces)
    {
        const u16 first = next;
        u32 place = rules.PileLength(pile);
        for (u32 face : faces)
            rules.piles[pile][place++] = Lay(face);
        return first;
    }
    u16 Cell(u32 cell, u32 face) { return rules.cells[cell] = Lay(face); }
    u16 Foundation(u32 pile, u32 level, u32 face)
    {
        const u16 tile = Lay(face);
        rules.foundations.Put(pile, level, tile);
        return tile;
    }
    // A lone 5c on every pile from `first` on, so that only the piles below it can be empty.
    void FillPiles(u32 first, u32 last = clSeaTowersRules::kPiles)
    {
        for (u32 pile = first; pile < last; ++pile)
            Pile(pile, { Suit(5, 3) });
    }
    void FillCells(u32 count)
    {
        for (u32 cell = 0; cell < count; ++cell)
            Cell(cell, Suit(7, 3));
    }

    clSeaTowersRules rules;

private:
    u16 next = 0;
};

class SpiderBoard {
public:
    explicit SpiderBoard(const clSpiderVariant& variant = kSpiderVariant)
        : rules(variant)
    {
        rules.faces.assign(variant.info.tileCount, 0);
        for (auto& column : rules.columns)
            std::fill(std::begin(column), std::end(column), kNoTile);
        std::fill(std::begin(rules.counts), std::end(rules.counts), 0u);
        std::fill(std::begin(rules.faceDown), std::end(rules.faceDown), false);
        for (auto& foundation : rules.foundations)
            std::fill(std::begin(foundation), std::end(foundation), kNoTile);
        rules.reserveCount = 0;
    }

    u16 Lay(u32 face, bool down = false)
    {
        rules.faces[next] = face;
        rules.faceDown[next] = down;
        return next++;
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
    // Reserve faces, entry 0 first.
    void Reserve(u32 count, u32 face = Suit(4, 2))
    {
        for (u32 i = 0; i < count; ++i)
            rules.reserve[rules.reserveCount++] = Lay(face, true);
    }
    // One face-up 5c on every column from `first` on.
    void FillColumns(u32 first)
    {
        for (u32 column = first; column < clSpiderRules::kColumns; ++column)
            Column(column, {}, { Suit(5, 3) });
    }

    clSpiderRules rules;

private:
    u16 next = 0;
};

} // namespace solitairetest
