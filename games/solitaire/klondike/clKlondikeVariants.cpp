// The seven games of the Klondike family: what each one changes of the head game.
#include "games/solitaire/klondike/clKlondikeRules.h"

namespace {

// Builds the records that tell the Klondike games apart, as constant data with no logic of play.
// Head fills in the head game's values; the other builders copy that record and overwrite only the
// fields in which their game differs. Strict is a second base, so a change there also reaches
// Loose and Free, and a change in Head reaches all seven.
constexpr clSolitaireInfo Info(const char* name, const char* key, u32 tiles)
{
    return { name, key, tiles, 16, 10, 13, 0 };
}

// The head game: one tile a deal, redeals without end, groups rising level by level, a wind
// heading each column.
constexpr clKlondikeVariant Head(const clSolitaireInfo& info)
{
    // Designated initialisers must follow the order in which the struct declares its fields.
    return { .info = info,
        .dealSize = 1,
        .dealShrinks = false,
        .redealLimit = clKlondikeVariant::kUnlimited,
        .pilesByThemselves = false,
        .flowers = false,
        .emptyColumn = clKlondikeHead::kWind,
        .ownHint = false };
}

constexpr clKlondikeVariant Strict(const clSolitaireInfo& info)
{
    clKlondikeVariant variant = Head(info);
    variant.redealLimit = 0;
    return variant;
}

constexpr clKlondikeVariant DealThree()
{
    clKlondikeVariant variant = Head(Info("Klondike Deal Three", "klondikedealthree", 132));
    variant.dealSize = 3;
    return variant;
}

constexpr clKlondikeVariant GoldRush()
{
    clKlondikeVariant variant = Head(Info("Klondike Gold Rush", "klondikegoldrush", 132));
    variant.dealSize = 3;
    variant.dealShrinks = true;
    variant.redealLimit = 2;
    return variant;
}

// The count of 144 is 12 above the 132 of the other games and is set together with the flowers
// flag.
constexpr clKlondikeVariant Long()
{
    clKlondikeVariant variant = Head(Info("Long Klondike", "longklondike", 144));
    variant.flowers = true;
    variant.emptyColumn = clKlondikeHead::kFlower;
    return variant;
}

constexpr clKlondikeVariant Loose()
{
    clKlondikeVariant variant = Strict(Info("Loose Klondike", "looseklondike", 132));
    variant.pilesByThemselves = true;
    return variant;
}

constexpr clKlondikeVariant Free()
{
    clKlondikeVariant variant = Strict(Info("Free Klondike", "freeklondike", 132));
    variant.emptyColumn = clKlondikeHead::kAnyButDragon;
    variant.ownHint = true;
    return variant;
}

} // namespace

// Each record comes from constexpr calls on literals, so it is filled before any constructor run
// at start-up can read it.
const clKlondikeVariant kKlondikeVariant = Head(Info("RudUdize Klondike", "klondike", 132));
const clKlondikeVariant kStrictKlondikeVariant = Strict(Info("Strict Klondike", "strictklondike", 132));
const clKlondikeVariant kKlondikeDealThreeVariant = DealThree();
const clKlondikeVariant kKlondikeGoldRushVariant = GoldRush();
const clKlondikeVariant kLongKlondikeVariant = Long();
const clKlondikeVariant kLooseKlondikeVariant = Loose();
const clKlondikeVariant kFreeKlondikeVariant = Free();
