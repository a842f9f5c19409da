// Face predicates and match classes over every face, and the record's position.
#include "framework/clTilePiece.h"

#include <gtest/gtest.h>

namespace {

// Sets the public fields of a clTilePiece by hand and checks the answers it derives from them. The
// first two tests mark the tile present and walk through the face numbers, working out the
// expected result from the number itself. The later ones show which answers need present to be
// set, how match classes group faces, and how the position is stored and read back.
TEST(clTilePieceTest, FacePredicatesOverEveryFace)
{
    for (u32 face = 0; face <= kBlankFace; ++face) {
        clTilePiece tile;
        tile.present = true;
        tile.face = face;
        const bool suit = face <= 26;
        EXPECT_EQ(tile.IsSuit(), suit) << face;
        // The suit faces form three runs of nine: face 20 is in suit 20 / 9 + 1 = 3 with rank 20 %
        // 9 + 1 = 3. Outside them both answers are 0, so 0 means "no suit".
        EXPECT_EQ(tile.Suit(), suit ? face / 9 + 1 : 0) << face;
        EXPECT_EQ(tile.Rank(), suit ? face % 9 + 1 : 0) << face;
        EXPECT_EQ(tile.IsDragon(), face >= 27 && face <= 29) << face;
        EXPECT_EQ(tile.IsWind(), face >= 30 && face <= 33) << face;
        EXPECT_EQ(tile.IsFlower(), face >= 34 && face <= 37) << face;
        EXPECT_EQ(tile.IsSeason(), face >= 38 && face <= 41) << face;
        EXPECT_EQ(tile.IsFlowerOrSeason(), face >= 34 && face <= 41) << face;
        EXPECT_EQ(tile.FlowerIndex(), tile.IsFlower() ? face - 33 : 0) << face;
        EXPECT_EQ(tile.SeasonIndex(), tile.IsSeason() ? face - 37 : 0) << face;
        EXPECT_EQ(tile.MatchClass(), face < 34 ? face : (face < 38 ? 34u : 35u)) << face;
    }
}

TEST(clTilePieceTest, SingleFacePredicates)
{
    struct Case {
        u32 face;
        // A member pointer lets one loop put each predicate to the whole range of faces, so one
        // that also accepts a neighbouring face fails.
        bool (clTilePiece::*test)() const;
    };
    const Case cases[] = {
        { 27, &clTilePiece::IsDragon1 },
        { 28, &clTilePiece::IsDragon2 },
        { 29, &clTilePiece::IsDragon3 },
        { 30, &clTilePiece::IsWind1 },
        { 31, &clTilePiece::IsWind2 },
        { 32, &clTilePiece::IsWind3 },
        { 33, &clTilePiece::IsWind4 },
    };
    for (const Case& c : cases) {
        for (u32 face = 0; face < kFaceCount; ++face) {
            clTilePiece tile;
            tile.present = true;
            tile.face = face;
            EXPECT_EQ((tile.*c.test)(), face == c.face) << c.face << " asked of " << face;
        }
    }
}

TEST(clTilePieceTest, AnAbsentTileKeepsOnlyItsMatchClass)
{
    clTilePiece tile;
    // present keeps its default of false. A present tile with face 20 would answer suit 3 and rank
    // 3.
    tile.face = 20;
    EXPECT_EQ(tile.Suit(), 0u);
    EXPECT_EQ(tile.Rank(), 0u);
    EXPECT_FALSE(tile.IsSuit());
    EXPECT_EQ(tile.MatchClass(), 20u);
    tile.face = 36;
    EXPECT_FALSE(tile.IsFlower());
    EXPECT_EQ(tile.FlowerIndex(), 0u);
}

TEST(clTilePieceTest, FlowersShareAClassApartFromSeasons)
{
    EXPECT_EQ(FaceMatchClass(35), FaceMatchClass(37));
    EXPECT_NE(FaceMatchClass(37), FaceMatchClass(38));
    EXPECT_EQ(FaceMatchClass(38), FaceMatchClass(41));
}

TEST(clTilePieceTest, FreshRecordAndPosition)
{
    clTilePiece tile;
    EXPECT_FALSE(tile.present);
    EXPECT_EQ(tile.face, 0u);
    EXPECT_EQ(tile.shade, 0u);
    EXPECT_EQ(tile.highlight, 0u);
    tile.SetPosition(1, 2, 3);
    // Nothing of this second call is stored, not even its layer of 0: the three values read back
    // below are still 1, 2 and 3.
    tile.SetPosition(2.5, -0.5, 0);
    double column = 0;
    double row = 0;
    double layer = 0;
    // The result reports present, yet the outputs are filled for an absent tile too.
    EXPECT_FALSE(tile.GetPosition(&column, &row, &layer));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(layer, 3);
    tile.present = true;
    EXPECT_TRUE(tile.GetPosition(nullptr, nullptr, nullptr));
}

} // namespace
