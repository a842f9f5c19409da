// The FreeCell play field drawn with the shipped tile set and rendered offscreen: a deal and the
// same deal after some play, saved as PNG files when TILVORA_SCREENSHOT_DIR is set.
#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "games/solitaire/freecell/clFreeCell.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "shell/clSettings.h"
#include "support/ShippedDisplay.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class FreeCellPicture : public testing::Test {
protected:
    FreeCellPicture()
        : display("vozk.tiles", 1000, 700)
    {
        gSettings.gameNumber = 1000;
        gSettings.autoSave = false;
        gSettings.animation = false;
    }

public:
    static QImage Frame() { return tilvora::test::ShippedDisplay::Frame(); }
    static void Save(const QImage& frame, const char* name)
    {
        const QString folder = qEnvironmentVariable("TILVORA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            frame.save(QDir(folder).filePath(QString::fromUtf8(name)));
    }

protected:
    tilvora::test::ShippedDisplay display;
};

// Every tile on the board has its sprite on the play field, and play changes the picture.
template <class Game> void DrawAndPlay(const char* first, const char* second)
{
    Game game;
    ASSERT_TRUE(game.Initialize());
    for (u32 i = 0; i < game.info.tileCount; ++i)
        EXPECT_TRUE(game.tiles[i].shown) << "tile " << i;
    const QImage dealt = FreeCellPicture::Frame();
    ASSERT_FALSE(dealt.isNull());
    FreeCellPicture::Save(dealt, first);
    for (int i = 0; i < 30; ++i)
        game.Hint();
    game.BuildBoard();
    const QImage played = FreeCellPicture::Frame();
    FreeCellPicture::Save(played, second);
    EXPECT_NE(dealt, played);
    game.Terminate();
}

TEST_F(FreeCellPicture, FreeCellDealAndPlay)
{
    DrawAndPlay<clFreeCell>("freecell-deal.png", "freecell-played.png");
}

TEST_F(FreeCellPicture, LongFreeCellDealAndPlay)
{
    DrawAndPlay<clLongFreeCell>("longfreecell-deal.png", "longfreecell-played.png");
}

} // namespace
