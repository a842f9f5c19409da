// The rows of the solitaire rules table.
#include "games/solitaire/clSolitaireRulesTable.h"

#include "games/solitaire/freecell/clFreeCellRules.h"
#include "games/solitaire/gaps/clGapsRules.h"

#include <strings.h>

#include <cstring>

namespace {

template <const clFreeCellVariant& variant> std::unique_ptr<clSolitaireRules> MakeFreeCell()
{
    return std::make_unique<clFreeCellRules>(variant);
}

template <const clGapsVariant& variant> std::unique_ptr<clSolitaireRules> MakeGaps()
{
    return std::make_unique<clGapsRules>(variant);
}

const clSolitaireRulesEntry kTable[] = {
    { &kFreeCellVariant.info, MakeFreeCell<kFreeCellVariant> },
    { &kLongFreeCellVariant.info, MakeFreeCell<kLongFreeCellVariant> },
    { &kGapsVariant.info, MakeGaps<kGapsVariant> },
    { &kMontanaVariant.info, MakeGaps<kMontanaVariant> },
    { &kSimpleGapsVariant.info, MakeGaps<kSimpleGapsVariant> },
    { &kValetParkingVariant.info, MakeGaps<kValetParkingVariant> },
    { &kFreeParkingVariant.info, MakeGaps<kFreeParkingVariant> },
    { &kSlideGapsVariant.info, MakeGaps<kSlideGapsVariant> },
    { &kCompulsiveGapsVariant.info, MakeGaps<kCompulsiveGapsVariant> },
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
