// The rows of the solitaire rules table.
#include "games/solitaire/clSolitaireRulesTable.h"

#include "games/solitaire/crazyquilt/clCrazyQuiltRules.h"
#include "games/solitaire/freecell/clFreeCellRules.h"
#include "games/solitaire/gaps/clGapsRules.h"
#include "games/solitaire/klondike/clKlondikeRules.h"
#include "games/solitaire/pyramid/clPyramidRules.h"
#include "games/solitaire/seatowers/clSeaTowersRules.h"
#include "games/solitaire/spider/clSpiderRules.h"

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

template <const clSeaTowersVariant& variant> std::unique_ptr<clSolitaireRules> MakeSeaTowers()
{
    return std::make_unique<clSeaTowersRules>(variant);
}

template <const clSpiderVariant& variant> std::unique_ptr<clSolitaireRules> MakeSpider()
{
    return std::make_unique<clSpiderRules>(variant);
}

template <const clGapsVariant& variant> std::unique_ptr<clSolitaireRules> MakeGaps()
{
    return std::make_unique<clGapsRules>(variant);
}

template <const clCrazyQuiltVariant& variant> std::unique_ptr<clSolitaireRules> MakeCrazyQuilt()
{
    return std::make_unique<clCrazyQuiltRules>(variant);
}

template <const clPyramidVariant& variant> std::unique_ptr<clSolitaireRules> MakePyramid()
{
    return std::make_unique<clPyramidRules>(variant);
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
    { &kSeaTowersVariant.info, MakeSeaTowers<kSeaTowersVariant> },
    { &kSeaBreezeVariant.info, MakeSeaTowers<kSeaBreezeVariant> },
    { &kSeaWindsVariant.info, MakeSeaTowers<kSeaWindsVariant> },
    { &kSeaLevelVariant.info, MakeSeaTowers<kSeaLevelVariant> },
    { &kSeaCellVariant.info, MakeSeaTowers<kSeaCellVariant> },
    { &kSpiderVariant.info, MakeSpider<kSpiderVariant> },
    { &kShortSpiderVariant.info, MakeSpider<kShortSpiderVariant> },
    { &kLongSpiderVariant.info, MakeSpider<kLongSpiderVariant> },
    { &kGapsVariant.info, MakeGaps<kGapsVariant> },
    { &kMontanaVariant.info, MakeGaps<kMontanaVariant> },
    { &kSimpleGapsVariant.info, MakeGaps<kSimpleGapsVariant> },
    { &kValetParkingVariant.info, MakeGaps<kValetParkingVariant> },
    { &kFreeParkingVariant.info, MakeGaps<kFreeParkingVariant> },
    { &kSlideGapsVariant.info, MakeGaps<kSlideGapsVariant> },
    { &kCompulsiveGapsVariant.info, MakeGaps<kCompulsiveGapsVariant> },
    { &kCrazyQuiltVariant.info, MakeCrazyQuilt<kCrazyQuiltVariant> },
    { &kIndianCarpetVariant.info, MakeCrazyQuilt<kIndianCarpetVariant> },
    { &kJapaneseRugVariant.info, MakeCrazyQuilt<kJapaneseRugVariant> },
    { &kCarParkVariant.info, MakeCrazyQuilt<kCarParkVariant> },
    { &kPyramidVariant.info, MakePyramid<kPyramidVariant> },
    { &kPyramidCompleteVariant.info, MakePyramid<kPyramidCompleteVariant> },
    { &kContinuousPyramidVariant.info, MakePyramid<kContinuousPyramidVariant> },
    { &kEasyPyramidVariant.info, MakePyramid<kEasyPyramidVariant> },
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
