// The Crazy Quilt family's move finders: foundations, the click move, the four-step hint and the
// moves a search expands. Every candidate goes through IsLegal.
#include "games/solitaire/crazyquilt/clCrazyQuiltRules.h"

bool clCrazyQuiltRules::FindFoundationMove(clMoveStep* step, u32 tile, const clMove& from) const
{
    for (u32 pile = 0; pile < kPiles; ++pile) {
        const u32 height = FoundationHeight(pile);
        if (height == kLevels)
            continue;
        const clMove to = FoundationPlace(pile, height);
        step->SetMove(tile, &from, &to);
        if (IsLegal(*step))
            return true;
    }
    return false;
}

bool clCrazyQuiltRules::FindAutoDestination(clMoveStep* step, u32 tile, const clMove& from) const
{
    if (FindFoundationMove(step, tile, from))
        return true;
    if (piles.WasteCount() == 0)
        return false;
    const clMove to = WastePlace(piles.WasteCount());
    step->SetMove(tile, &from, &to);
    return IsLegal(*step);
}

// Quilt tiles to the foundations, the waste's top to them, quilt tiles onto the waste, then the
// stock.
bool clCrazyQuiltRules::FindHint(clMoveStep* step) const
{
    const auto eachQuiltTile = [this](auto&& attempt) {
        for (u32 column = 0; column < kQuiltSize; ++column) {
            for (u32 row = 0; row < kQuiltSize; ++row) {
                if (quilt[column][row] != kNoTile && attempt(quilt[column][row], QuiltPlace(column, row)))
                    return true;
            }
        }
        return false;
    };
    if (eachQuiltTile([&](u16 tile, const clMove& from) { return FindFoundationMove(step, tile, from); }))
        return true;
    const u32 waste = piles.WasteCount();
    if (waste > 0 && FindFoundationMove(step, piles.WasteTop(), WastePlace(waste - 1)))
        return true;
    if (waste > 0) {
        const clMove to = WastePlace(waste);
        const auto onWaste = [&](u16 tile, const clMove& from) {
            step->SetMove(tile, &from, &to);
            return IsLegal(*step);
        };
        if (eachQuiltTile(onWaste))
            return true;
    }
    return BuildStockMove(step);
}

// Every legal step: each free tile to every foundation that takes it and onto the waste, the
// waste's top to the foundations, and the deal or the redeal.
void clCrazyQuiltRules::ListMoves(std::vector<clMoveStep>& out) const
{
    clMoveStep step;
    const auto tryTo = [&](u16 tile, const clMove& from, const clMove& to) {
        step.SetMove(tile, &from, &to);
        if (IsLegal(step))
            out.push_back(step);
    };
    const auto everyTarget = [&](u16 tile, const clMove& from) {
        for (u32 pile = 0; pile < kPiles; ++pile) {
            if (FoundationHeight(pile) < kLevels)
                tryTo(tile, from, FoundationPlace(pile, FoundationHeight(pile)));
        }
        if (from.kind == clMove::kCell && piles.WasteCount() > 0)
            tryTo(tile, from, WastePlace(piles.WasteCount()));
    };
    for (u32 column = 0; column < kQuiltSize; ++column) {
        for (u32 row = 0; row < kQuiltSize; ++row) {
            if (quilt[column][row] != kNoTile && CanPick(QuiltPlace(column, row)))
                everyTarget(quilt[column][row], QuiltPlace(column, row));
        }
    }
    if (piles.WasteCount() > 0)
        everyTarget(piles.WasteTop(), WastePlace(piles.WasteCount() - 1));
    if (BuildStockMove(&step))
        out.push_back(step);
}
