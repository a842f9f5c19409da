// The rows of the solitaire games: one each.
#include "games/solitaire/clSolitaireRulesTable.h"

#include "framework/clGameTable.h"
#include "games/solitaire/crazyquilt/clCrazyQuilt.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "games/solitaire/gaps/clGaps.h"
#include "games/solitaire/klondike/clKlondike.h"
#include "games/solitaire/pyramid/clPyramid.h"
#include "games/solitaire/seatowers/clSeaTowers.h"
#include "games/solitaire/spider/clSpider.h"

#include <strings.h>

#include <cstring>

namespace {

// Ties each game's kind and variant numbers to its info, its rules maker and its class maker in
// one constant array, which the functions below search from the top. Row fills an entry from
// template arguments, so both makers are plain function pointers that need no stored state.
// Lookups hand out pointers into the array, which stay valid for the whole run and are not to be
// freed.
template <class Rules, const auto& variant> std::unique_ptr<clSolitaireRules> MakeRules()
{
    return std::make_unique<Rules>(variant);
}

// The one `variant` argument supplies both the info and the rules, so a row's name and key cannot
// belong to another variant than its rules. The class and the two numbers are given separately,
// and nothing here checks that they fit.
template <class Rules, const auto& variant, class Game>
constexpr clSolitaireRulesEntry Row(u32 kind, u32 number)
{
    // The values follow the field order of clSolitaireRulesEntry. Naming the class maker takes its
    // address without needing its body.
    return { kind, number, &variant.info, MakeRules<Rules, variant>, MakeSolitaireGame<Game> };
}

// Rows are found by their numbers, not their position, so the Sea Towers rows can stand after
// Klondike and still be variants 2 to 6 of kKindFreeCell. Within a kind the numbers must run from
// 0 without a gap or a repeat: SolitaireVariantCount only counts rows, and a lookup stops at the
// first match.
constexpr clSolitaireRulesEntry kTable[] = {
    Row<clFreeCellRules, kFreeCellVariant, clFreeCell>(kKindFreeCell, 0),
    Row<clFreeCellRules, kLongFreeCellVariant, clLongFreeCell>(kKindFreeCell, 1),
    Row<clKlondikeRules, kKlondikeVariant, clKlondike>(kKindKlondike, 0),
    Row<clKlondikeRules, kStrictKlondikeVariant, clStrictKlondike>(kKindKlondike, 1),
    Row<clKlondikeRules, kKlondikeDealThreeVariant, clKlondikeDealThree>(kKindKlondike, 2),
    Row<clKlondikeRules, kKlondikeGoldRushVariant, clKlondikeGoldRush>(kKindKlondike, 3),
    Row<clKlondikeRules, kLongKlondikeVariant, clLongKlondike>(kKindKlondike, 4),
    Row<clKlondikeRules, kLooseKlondikeVariant, clLooseKlondike>(kKindKlondike, 5),
    Row<clKlondikeRules, kFreeKlondikeVariant, clFreeKlondike>(kKindKlondike, 6),
    Row<clSeaTowersRules, kSeaTowersVariant, clSeaTowers>(kKindFreeCell, 2),
    Row<clSeaTowersRules, kSeaBreezeVariant, clSeaBreeze>(kKindFreeCell, 3),
    Row<clSeaTowersRules, kSeaWindsVariant, clSeaWinds>(kKindFreeCell, 4),
    Row<clSeaTowersRules, kSeaLevelVariant, clSeaLevel>(kKindFreeCell, 5),
    Row<clSeaTowersRules, kSeaCellVariant, clSeaCell>(kKindFreeCell, 6),
    Row<clSpiderRules, kSpiderVariant, clSpider>(kKindSpider, 0),
    Row<clSpiderRules, kShortSpiderVariant, clShortSpider>(kKindSpider, 1),
    Row<clSpiderRules, kLongSpiderVariant, clLongSpider>(kKindSpider, 2),
    Row<clGapsRules, kGapsVariant, clGaps>(kKindGaps, 0),
    Row<clGapsRules, kMontanaVariant, clMontana>(kKindGaps, 1),
    Row<clGapsRules, kSimpleGapsVariant, clSimpleGaps>(kKindGaps, 2),
    Row<clGapsRules, kValetParkingVariant, clValetParking>(kKindGaps, 3),
    Row<clGapsRules, kFreeParkingVariant, clFreeParking>(kKindGaps, 4),
    Row<clGapsRules, kSlideGapsVariant, clSlideGaps>(kKindGaps, 5),
    Row<clGapsRules, kCompulsiveGapsVariant, clCompulsiveGaps>(kKindGaps, 6),
    Row<clCrazyQuiltRules, kCrazyQuiltVariant, clCrazyQuilt>(kKindCrazyQuilt, 0),
    Row<clCrazyQuiltRules, kIndianCarpetVariant, clIndianCarpet>(kKindCrazyQuilt, 1),
    Row<clCrazyQuiltRules, kJapaneseRugVariant, clJapaneseRug>(kKindCrazyQuilt, 2),
    Row<clCrazyQuiltRules, kCarParkVariant, clCarPark>(kKindCrazyQuilt, 3),
    Row<clPyramidRules, kPyramidVariant, clPyramid>(kKindPyramid, 0),
    Row<clPyramidRules, kPyramidCompleteVariant, clPyramidComplete>(kKindPyramid, 1),
    Row<clPyramidRules, kContinuousPyramidVariant, clContinuousPyramid>(kKindPyramid, 2),
    Row<clPyramidRules, kEasyPyramidVariant, clEasyPyramid>(kKindPyramid, 3),
};

} // namespace

std::span<const clSolitaireRulesEntry> SolitaireRulesTable()
{
    return kTable;
}

// Both tests are made on a row before the next one is tried, so an earlier row matching by name
// wins over a later one matching by key. The key must match in case.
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

// Neither number is enough alone: variant 2 exists in several kinds, and with kKindSpider it is
// the Long Spider row.
const clSolitaireRulesEntry* FindSolitaireGame(u32 kind, u32 variant)
{
    for (const clSolitaireRulesEntry& entry : kTable) {
        if (entry.kind == kind && entry.variant == variant)
            return &entry;
    }
    return nullptr;
}

u32 SolitaireVariantCount(u32 kind)
{
    u32 count = 0;
    // The comparison adds 1 for a matching row and 0 otherwise; kKindSpider gives 3, and a kind
    // without rows gives 0.
    for (const clSolitaireRulesEntry& entry : kTable)
        count += entry.kind == kind;
    return count;
}
