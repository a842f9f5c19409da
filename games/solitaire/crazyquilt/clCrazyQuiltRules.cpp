// The Crazy Quilt family: deck, deal, taking and placing rules, legality, and the apply of a step
// with its exact take-back.
#include "games/solitaire/crazyquilt/clCrazyQuiltRules.h"

#include "games/solitaire/common/clDeck.h"
#include "library/core/clRandom.h"

#include <algorithm>

namespace {

// Keeps a position as tile indices in the quilt, the foundations and the two piles, with faces
// giving the face of each index. ShuffleDeck orders the faces and DealTiles lays the indices out
// in rising order, so the shuffle alone decides which face lies where. IsLegal judges a step by
// the rules of play, while ApplyMove and UndoMove check little more than that the tile lies where
// the step says. Besides the places of the tiles, steps change only the redeal count, which has to
// rise and fall together with the turning of the waste.
constexpr clSolitaireInfo Info(const char* name, const char* key)
{
    return { name, key, clCrazyQuiltRules::kTiles, 16, 10, 9, 0 };
}

// The deck positions of the two 1s and two 9s of each suit, in the order of the foundations.
constexpr u32 kBasePositions[clCrazyQuiltRules::kBases] = { 0, 1, 32, 33, 36, 37, 68, 69, 72, 73, 104, 105 };

// A foundation climbs up and to the left by the 3-D edge with each tile, up to 8 edges: side by
// side the foundations stand nine edges and a tile apart, one above the other seven edges and a
// tile, so that no foundation reaches into another's place (nor into the quilt, the stock or the
// waste) at any height while the edge is at most 0.185 of the tile's width and 0.14 of its height
// (our sets' sixth of the width, 5 pixels of the smallest tile).
constexpr double kFoundationColumn[clCrazyQuiltRules::kPiles]
    = { 1.5, 1.5, 1.5, 1.5, 4.7, 7.4, 10.1, 12.8, 14.75, 14.75, 14.75, 14.75 };
// Read with the columns above: piles 0 to 3 stand down the left side, 4 to 7 along the top and 8
// to 11 down the right, so pile 5 is at column 7.4, row 0.5.
constexpr double kFoundationRow[clCrazyQuiltRules::kPiles]
    = { 2.75, 4.75, 6.75, 8.75, 0.5, 0.5, 0.5, 0.5, 2.75, 4.75, 6.75, 8.75 };

} // namespace

const clCrazyQuiltVariant kCrazyQuiltVariant { Info("Crazy Quilt", "crazyquilt"), true, 1, true, false };
// The 0 is the redeal limit, for which PaneText answers "no redeals"; the other three variants
// have 1.
const clCrazyQuiltVariant kIndianCarpetVariant { Info("Indian Carpet", "indiancarpet"), true, 0, true, false };
const clCrazyQuiltVariant kJapaneseRugVariant { Info("Japanese Rug", "japaneserug"), true, 1, false, false };
const clCrazyQuiltVariant kCarParkVariant { Info("Car Park", "carpark"), false, 1, true, true };

clMove clCrazyQuiltRules::QuiltPlace(u32 column, u32 row)
{
    clMove place;
    place.SetCell(column, row, 0);
    return place;
}

clMove clCrazyQuiltRules::FoundationPlace(u32 pile, u32 level)
{
    clMove place;
    place.SetFoundation(pile, level);
    return place;
}

clMove clCrazyQuiltRules::StockPlace(u32 entry)
{
    clMove place;
    place.SetStock(entry);
    return place;
}

clMove clCrazyQuiltRules::WastePlace(u32 entry)
{
    clMove place;
    place.SetWaste(entry);
    return place;
}

clCrazyQuiltRules::clCrazyQuiltRules(const clCrazyQuiltVariant& newVariant)
    : clSolitaireRules(newVariant.info)
    , variant(newVariant)
{
    faces.assign(kTiles, 0);
    // Dealing works on indices alone, so every place holds a defined value even before ShuffleDeck
    // has put real faces in.
    DealTiles();
}

// The bases become tiles 0-11 and stay out of the shuffle; the rest follow in deck order.
void clCrazyQuiltRules::ShuffleDeck()
{
    clDeckBuilder deck;
    deck.Grouped(0, kFirstDragonFace - 1, 4);
    const std::vector<u32>& ordered = deck.Faces();
    if (!variant.basesDealt) {
        faces = ordered;
        ShuffleFaces(faces, gRandom);
        return;
    }
    faces.clear();
    // With four copies of each face in a row, the second suit starts at 9 * 4 = 36 and its 9s at
    // 36 + 32 = 68. Each suit gives 1, 1, 9, 9, an order that must agree with SuitOfPile and
    // BuildsDown, since DealTiles lays tile n on pile n.
    for (u32 position : kBasePositions)
        faces.push_back(ordered[position]);
    for (u32 position = 0; position < ordered.size(); ++position) {
        // Positions are compared and not faces, because the other two copies of each 1 and 9
        // belong in the shuffled part.
        if (std::find(std::begin(kBasePositions), std::end(kBasePositions), position) == std::end(kBasePositions))
            faces.push_back(ordered[position]);
    }
    ShuffleFaces(faces, gRandom, kBases);
}

void clCrazyQuiltRules::DealTiles()
{
    for (auto& column : quilt)
        std::fill(std::begin(column), std::end(column), kNoTile);
    for (auto& pile : foundations)
        std::fill(std::begin(pile), std::end(pile), kNoTile);
    piles.Clear();
    u16 tile = 0;
    // The counter runs on through foundations, quilt and stock, so each index is laid exactly
    // once. Without dealt bases the quilt starts at tile 0 and the stock gets kPiles more tiles.
    if (variant.basesDealt) {
        for (u32 pile = 0; pile < kPiles; ++pile)
            foundations[pile][0] = tile++;
    }
    // The quilt fills column by column. Another order would put different faces in the cells for
    // the same shuffle and so change every numbered deal.
    for (u32 column = 0; column < kQuiltSize; ++column) {
        for (u32 row = 0; row < kQuiltSize; ++row)
            quilt[column][row] = tile++;
    }
    u16 rest[kTiles];
    u32 stocked = 0;
    while (tile < kTiles)
        rest[stocked++] = tile++;
    // The highest index ends on top of the stock and is the first to be dealt.
    piles.FillStock(rest, stocked);
}

u16 clCrazyQuiltRules::QuiltAt(u32 column, u32 row) const
{
    return column < kQuiltSize && row < kQuiltSize ? quilt[column][row] : kNoTile;
}

u16 clCrazyQuiltRules::FoundationAt(u32 pile, u32 level) const
{
    return pile < kPiles && level < kLevels ? foundations[pile][level] : kNoTile;
}

u32 clCrazyQuiltRules::FoundationHeight(u32 pile) const
{
    u32 level = 0;
    // Stops at the first empty level. That equals the number of tiles because CanPlaceOnFoundation
    // wants a tile below every level but the lowest.
    while (level < kLevels && FoundationAt(pile, level) != kNoTile)
        ++level;
    return level;
}

u16 clCrazyQuiltRules::TileAt(const clMove& place) const
{
    u32 a = 0, b = 0, c = 0;
    if (place.GetCell(&a, &b, &c))
        return c == 0 ? QuiltAt(a, b) : kNoTile;
    if (place.GetFoundation(&a, &b))
        return FoundationAt(a, b);
    if (place.GetStock(&a))
        return piles.StockAt(a);
    if (place.GetWaste(&a))
        return piles.WasteAt(a);
    return kNoTile;
}

// A turned tile's narrow ends face left and right, an upright tile's up and down.
bool clCrazyQuiltRules::CanPick(const clMove& from) const
{
    u32 column = 0, row = 0, level = 0;
    if (from.GetCell(&column, &row, &level)) {
        if (level != 0 || QuiltAt(column, row) == kNoTile)
            return false;
        const bool turned = IsTurnedPlace(column, row);
        // The index that runs along the tile's length: its neighbours on this axis are the ones
        // touching its narrow ends.
        const u32 along = turned ? column : row;
        const auto empty = [&](u32 other) {
            return turned ? quilt[other][row] == kNoTile : quilt[column][other] == kNoTile;
        };
        // A turned tile at column 3 needs column 2 or 4 of its row empty. The border tests come
        // first, so along - 1 and along + 1 stay inside the quilt.
        return along == 0 || along == kQuiltSize - 1 || empty(along - 1) || empty(along + 1);
    }
    u32 entry = 0;
    // The count test matters for an empty waste, where the largest possible entry plus one would
    // wrap to 0 and match.
    return from.GetWaste(&entry) && piles.WasteCount() > 0 && entry + 1 == piles.WasteCount();
}

bool clCrazyQuiltRules::CanPlaceOnFoundation(u16 tile, u32 pile, u32 level) const
{
    if (!IsSuitTile(tile) || pile >= kPiles || level >= kLevels || foundations[pile][level] != kNoTile)
        return false;
    const u32 face = faces[tile];
    // An empty pile takes only its own suit, starting from 9 when it builds down and from 1 when
    // it builds up; above that, the tile below sets the suit.
    if (level == 0)
        return SuitOf(face) == SuitOfPile(pile) && RankOf(face) == (BuildsDown(pile) ? 9u : 1u);
    const u16 below = foundations[pile][level - 1];
    if (!IsSuitTile(below) || SuitOf(faces[below]) != SuitOf(face))
        return false;
    // Building up, a 4 goes on a 3, since 3 = 4 - 1; building down, a 6 goes on a 7, since 7 = 6 +
    // 1.
    return RankOf(faces[below]) == (BuildsDown(pile) ? RankOf(face) + 1 : RankOf(face) - 1);
}

// No wrap: a 9 does not go on a 1 nor a 1 on a 9.
bool clCrazyQuiltRules::CanPlaceOnWaste(u16 tile, u32 entry) const
{
    // Entry 0 is refused, so an empty waste takes no quilt tile and can be started only by a deal.
    if (!variant.wasteTakesQuilt || !IsSuitTile(tile) || entry == 0 || entry != piles.WasteCount())
        return false;
    const u16 top = piles.WasteTop();
    if (!IsSuitTile(top) || SuitOf(faces[top]) != SuitOf(faces[tile]))
        return false;
    const u32 rank = RankOf(faces[tile]);
    const u32 under = RankOf(faces[top]);
    // Either neighbour will do: a 5 takes a 4, as 5 = 4 + 1, or a 6, as 5 + 1 = 6. Adding on both
    // sides avoids subtracting unsigned ranks.
    return under == rank + 1 || under + 1 == rank;
}

bool clCrazyQuiltRules::BuildStockMove(clMoveStep* step) const
{
    if (piles.StockCount() > 0) {
        // With 10 tiles in the stock and 3 on the waste, the step leads from stock entry 9 to
        // waste entry 3.
        const clMove from = StockPlace(piles.StockCount() - 1);
        const clMove to = WastePlace(piles.WasteCount());
        step->SetMove(piles.StockTop(), &from, &to);
        return true;
    }
    if (piles.WasteCount() == 0 || !CanRedeal())
        return false;
    // The source is one past the top entry, because RedealNamed compares it with the waste's
    // count.
    const clMove from = WastePlace(piles.WasteCount());
    const clMove to = StockPlace(0);
    step->SetMove(piles.WasteTop(), &from, &to);
    return true;
}

bool clCrazyQuiltRules::IsStockMove(const clMoveStep& step) const
{
    clMoveStep expected;
    // Comparing whole steps ties down the tile and both places at once.
    return BuildStockMove(&expected) && expected == step;
}

bool clCrazyQuiltRules::IsLegalTarget(u16 tile, const clMove& from, const clMove& to) const
{
    u32 a = 0, b = 0;
    // Only a quilt tile may go to the waste; the waste's own top cannot be laid back on it.
    if (to.GetWaste(&a))
        return from.kind == clMove::kCell && CanPlaceOnWaste(tile, a);
    if (to.GetFoundation(&a, &b))
        return CanPlaceOnFoundation(tile, a, b);
    return false;
}

// Every index is checked before use, and a deal or a redeal must be exactly the one the position
// offers: a step read from a file can name any place.
bool clCrazyQuiltRules::IsLegal(const clMoveStep& step) const
{
    u32 tile = 0;
    clMove from, to;
    // The bound on tile protects the later lookups in faces, which do not check it themselves.
    if (!step.IsCompound() || !step.GetMove(&tile, &from, &to) || tile >= faces.size())
        return false;
    if (from.kind == clMove::kStock || (from.kind == clMove::kWaste && to.kind == clMove::kStock))
        return IsStockMove(step);
    // Foundations are no source, so a tile placed there leaves only by undo. The TileAt test
    // refuses a step that names a tile other than the one lying there.
    if ((from.kind != clMove::kCell && from.kind != clMove::kWaste) || !CanPick(from) || TileAt(from) != tile)
        return false;
    return IsLegalTarget(u16(tile), from, to);
}

u16 clCrazyQuiltRules::TakeFrom(const clMove& from, u32 tile)
{
    u32 column = 0, row = 0, level = 0;
    if (from.GetCell(&column, &row, &level)) {
        // A mismatch returns before anything is written, so ApplyMove can give up with the
        // position unchanged.
        if (level != 0 || QuiltAt(column, row) != tile)
            return kNoTile;
        quilt[column][row] = kNoTile;
        return u16(tile);
    }
    u32 entry = 0;
    if (from.GetWaste(&entry) && entry + 1 == piles.WasteCount() && piles.WasteTop() == tile)
        return piles.PopWaste();
    return kNoTile;
}

void clCrazyQuiltRules::PutBack(const clMove& from, u16 tile)
{
    u32 column = 0, row = 0, level = 0;
    // The cell is written without a look at what it holds, which is right as long as steps are
    // undone in reverse order and the hole is still there.
    if (from.GetCell(&column, &row, &level) && column < kQuiltSize && row < kQuiltSize)
        quilt[column][row] = tile;
    else if (from.kind == clMove::kWaste)
        piles.PushWaste(tile);
}

// A step whose source does not hold its tile, or whose target is taken, changes nothing.
void clCrazyQuiltRules::ApplyMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    if (from.kind == clMove::kWaste && to.kind == clMove::kStock) {
        // The redeal is counted only if the waste really turned over; otherwise a refused step
        // would use up the limit.
        if (!piles.RedealNamed(from.d, tile))
            return;
        ++redeals;
        return;
    }
    if (from.kind == clMove::kStock) {
        if (to.kind == clMove::kWaste && from.d + 1 == piles.StockCount() && tile == piles.StockTop())
            piles.Deal(1);
        return;
    }
    u32 a = 0, b = 0;
    // The target is settled before TakeFrom removes the tile, or a step to a taken place would
    // lose it.
    const bool toFoundation = to.GetFoundation(&a, &b) && a < kPiles && b < kLevels && foundations[a][b] == kNoTile;
    if (!toFoundation && to.kind != clMove::kWaste)
        return;
    const u16 taken = TakeFrom(from, tile);
    if (taken == kNoTile)
        return;
    if (toFoundation)
        foundations[a][b] = taken;
    else
        piles.PushWaste(taken);
}

void clCrazyQuiltRules::UndoMove(const clMoveStep& step)
{
    u32 tile = 0;
    clMove from, to;
    if (!step.GetMove(&tile, &from, &to))
        return;
    if (from.kind == clMove::kWaste && to.kind == clMove::kStock) {
        // UndoRedeal does nothing while the waste holds tiles, so the same condition is tested
        // here to keep the count in step with the piles.
        if (piles.WasteCount() > 0 || redeals == 0)
            return;
        piles.UndoRedeal();
        --redeals;
        return;
    }
    if (from.kind == clMove::kStock) {
        if (to.kind == clMove::kWaste && piles.WasteTop() == tile)
            piles.ReturnToStock(1);
        return;
    }
    u32 a = 0, b = 0;
    u16 taken = kNoTile;
    // The tile is taken back only if it lies where the step put it; otherwise taken stays kNoTile
    // and nothing changes.
    if (to.GetFoundation(&a, &b) && FoundationAt(a, b) == tile) {
        taken = foundations[a][b];
        foundations[a][b] = kNoTile;
    } else if (to.kind == clMove::kWaste && piles.WasteTop() == tile) {
        taken = piles.PopWaste();
    }
    if (taken != kNoTile)
        PutBack(from, taken);
}

u32 clCrazyQuiltRules::Score() const
{
    // Dealt bases count from the start, so such a game opens at 12, and it is won when every tile
    // lies on a foundation.
    u32 count = 0;
    for (const auto& pile : foundations)
        count += u32(std::count_if(std::begin(pile), std::end(pile), [](u16 tile) { return tile != kNoTile; }));
    return count;
}

bool clCrazyQuiltRules::BoardPosition(const clMove& place, double* column, double* row, double* level) const
{
    u32 a = 0, b = 0, c = 0;
    if (place.GetCell(&a, &b, &c) && a < kQuiltSize && b < kQuiltSize && c == 0) {
        // Cells repeat every 3.5 / 3 columns and 0.875 rows, with upright tiles set a little to
        // the right and turned ones a little down. An upright tile at column 3, row 2 lies at 3.5
        // + 11 / 3, about 7.17, and 2.5 + 1.75 = 4.25.
        if (IsTurnedPlace(a, b)) {
            *column = 3.5 + 3.5 * a / 3.0;
            *row = 2.625 + 0.875 * b;
        } else {
            *column = 3.5 + (3.5 * a + 0.5) / 3.0;
            *row = 2.5 + 0.875 * b;
        }
        *level = 0;
        return true;
    }
    // All levels of a pile share one column and row; the level alone makes the pile climb.
    if (place.GetFoundation(&a, &b) && a < kPiles && b < kLevels) {
        *column = kFoundationColumn[a];
        *row = kFoundationRow[a];
        *level = b;
        return true;
    }
    return piles.BoardPosition(place, 0.5, column, row, level);
}

std::string clCrazyQuiltRules::PaneText(u32 pane) const
{
    switch (pane) {
    case 1:
        return " score: " + std::to_string(Score());
    case 2:
        return piles.StockPaneText();
    case 3:
        return piles.WastePaneText();
    case 4:
        // A game without redeals reads differently from one that has used them up, which shows 0.
        // CanRedeal is asked before the unsigned subtraction, so that runs only while a redeal is
        // left.
        if (variant.redealLimit == 0)
            return " no redeals";
        return " redeals: " + std::to_string(CanRedeal() ? variant.redealLimit - redeals : 0) + ' ';
    default:
        return {};
    }
}

void clCrazyQuiltRules::DumpPiles(std::string& out) const
{
    const auto put = [this, &out](u16 tile) {
        out += ' ';
        out += tile == kNoTile ? "." : FaceCode(faces[tile]);
    };
    piles.DumpPiles(out, faces);
    for (u32 pile = 0; pile < kPiles; ++pile) {
        out += "foundation " + std::to_string(pile) + ':';
        const u32 height = FoundationHeight(pile);
        for (u32 level = 0; level < height; ++level)
            put(foundations[pile][level]);
        out += height == 0 ? " .\n" : "\n";
    }
    // Row by row as the quilt lies, a hole shown as ".".
    for (u32 row = 0; row < kQuiltSize; ++row) {
        out += "quilt row " + std::to_string(row) + ':';
        for (u32 column = 0; column < kQuiltSize; ++column)
            put(quilt[column][row]);
        out += '\n';
    }
    // Two positions with the same tiles can still differ in whether the waste may be turned, so
    // the count belongs in the dump.
    out += "redeals: " + std::to_string(redeals) + '\n';
}
