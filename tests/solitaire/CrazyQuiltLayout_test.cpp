// The Crazy Quilt field at each size of the shipped tile sets: a pile's tiles, which climb up and
// to the left by the 3-D edge level by level, never reach into another pile's place, so every
// foundation's top tile stays whole whatever the heights; and all of it lies inside the field.
#include "CrazyQuiltTestSupport.h"

#include "framework/clTileSetList.h"
#include "library/core/clFolder.h"
#include "platform/Folders.h"

#include <string>
#include <vector>

using namespace solitairetest;

namespace {

using Rules = clCrazyQuiltRules;

struct Pixels {
    i32 w, h, dx, dy;
};

struct Box {
    double left, top, right, bottom;

    bool Overlaps(const Box& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

struct Pile {
    std::string name;
    std::vector<Box> tiles;
};

// A tile's whole picture, face and edge, as the display places it (turned: width and height
// exchanged).
Box Picture(const Pixels& p, double column, double row, double level, bool turned)
{
    const double x = column * p.w - level * p.dx;
    const double y = row * p.h - level * p.dy;
    return turned ? Box { x, y, x + p.h + p.dy, y + p.w + p.dx } : Box { x, y, x + p.w + p.dx, y + p.h + p.dy };
}

std::vector<Pile> Piles(const Pixels& p)
{
    const Rules rules(kCrazyQuiltVariant);
    std::vector<Pile> piles;
    double column = 0, row = 0, level = 0;
    for (u32 f = 0; f < Rules::kPiles; ++f) {
        Pile pile { "foundation " + std::to_string(f), {} };
        for (u32 k = 0; k < Rules::kLevels; ++k) {
            EXPECT_TRUE(rules.BoardPosition(QuiltFoundation(f, k), &column, &row, &level));
            pile.tiles.push_back(Picture(p, column, row, level, false));
        }
        piles.push_back(pile);
    }
    // The stock's and the waste's top tile lies at level 1, the others at 0.
    for (const auto& [name, place] : { std::pair { "stock", QuiltStock(0) }, std::pair { "waste", QuiltWaste(0) } }) {
        EXPECT_TRUE(rules.BoardPosition(place, &column, &row, &level));
        piles.push_back({ name, { Picture(p, column, row, 0, false), Picture(p, column, row, 1, false) } });
    }
    Pile quilt { "quilt", {} };
    for (u32 i = 0; i < 8; ++i) {
        for (u32 j = 0; j < 8; ++j) {
            EXPECT_TRUE(rules.BoardPosition(Quilt(i, j), &column, &row, &level));
            quilt.tiles.push_back(Picture(p, column, row, level, Rules::IsTurnedPlace(i, j)));
        }
    }
    piles.push_back(quilt);
    return piles;
}

std::vector<Pixels> ShippedSizes()
{
    clFolder folder;
    EXPECT_TRUE(folder.Initialize(platform::ResourcesFolder().toUtf8().constData()));
    std::vector<Pixels> sizes;
    for (const char* file : { "vozk.tiles", "tilesets/contrast.tiles" }) {
        clTileSetInfo info;
        EXPECT_TRUE(info.Read(file)) << file;
        for (u32 i = 0; i < info.tileSizeCount; ++i)
            sizes.push_back({ info.faceWidths[i], info.faceHeights[i], info.edgeWidths[i], info.edgeHeights[i] });
    }
    return sizes;
}

TEST(CrazyQuiltLayout, NoPileReachesIntoAnotherAtAnyHeightAndAllLieInTheField)
{
    const clSolitaireInfo& info = kCrazyQuiltVariant.info;
    const std::vector<Pixels> sizes = ShippedSizes();
    ASSERT_FALSE(sizes.empty());
    for (const Pixels& p : sizes) {
        SCOPED_TRACE(std::to_string(p.w) + " x " + std::to_string(p.h));
        // The field: columns x rows of faces, with the room the highest level climbs into.
        const Box field { -double(info.levels - 1) * p.dx, -double(info.levels - 1) * p.dy,
            double(info.columns) * p.w + p.dx, double(info.rows) * p.h + p.dy };
        const std::vector<Pile> piles = Piles(p);
        for (size_t a = 0; a < piles.size(); ++a) {
            for (const Box& tile : piles[a].tiles) {
                EXPECT_TRUE(tile.left >= field.left && tile.top >= field.top && tile.right <= field.right
                    && tile.bottom <= field.bottom)
                    << piles[a].name << " leaves the field";
            }
            for (size_t b = a + 1; b < piles.size(); ++b) {
                bool overlap = false;
                for (const Box& x : piles[a].tiles) {
                    for (const Box& y : piles[b].tiles)
                        overlap = overlap || x.Overlaps(y);
                }
                EXPECT_FALSE(overlap) << piles[a].name << " and " << piles[b].name;
            }
        }
    }
}

} // namespace
