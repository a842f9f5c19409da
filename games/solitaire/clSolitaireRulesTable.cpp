// The rows of the solitaire rules table.
#include "games/solitaire/clSolitaireRulesTable.h"

#include "games/solitaire/freecell/clFreeCellRules.h"
#include "games/solitaire/klondike/clKlondikeRules.h"

#include <strings.h>

#include <cstring>

namespace {

template <const clFreeCellVariant& variant> std::unique_ptr<clSolitaireRules> MakeFreeCell()
{
    return std::make_unique<clFreeCellRules>(variant);
}

template <const clKlondikeVariant& variant>
std::unique_ptr<clSolitaireRules> MakeKlondike()
{
    return std::make_unique<clKlondikeRules>(variant);
}

const clSolitaireRulesEntry kTable[] = {
    { &kFreeCellVariant.info, MakeFreeCell<kFreeCellVariant> },
    { &kLongFreeCellVariant.info, MakeFreeCell<kLongFreeCellVariant> },
    { &kKlondikeVariant.info, MakeKlondike<kKlondikeVariant> },
    { &kStrictKlondikeVariant.info, MakeKlondike<kStrictKlondikeVariant> },
    { &kKlondikeDealThreeVariant.info, MakeKlondike<kKlondikeDealThreeVariant> },
    { &kKlondikeGoldRushVariant.info, MakeKlondike<kKlondikeGoldRushVariant> },
    { &kLongKlondikeVariant.info, MakeKlondike<kLongKlondikeVariant> },
    { &kLooseKlondikeVariant.info, MakeKlondike<kLooseKlondikeVariant> },
    { &kFreeKlondikeVariant.info, MakeKlondike<kFreeKlondikeVariant> },
};

} // namespace

std::span<const clSolitaireRulesEntry> SolitaireRulesTable()
{
    return kTable;
}

const clSolitaireRulesEntry* FindSolitaireRules(const char* keyOrName)
{
    if (!keyOrName)
        return nullptr;
    for (const clSolitaireRulesEntry& entry : kTable) {
        if (std::strcmp(entry.info->key, keyOrName) == 0 || ::strcasecmp(entry.info->name, keyOrName) == 0)
            return &entry;
    }
    return nullptr;
}
