// The Standard board and a seven-level tower (Lighthouse) drawn with the shipped tile sets at
// each of the five tile sizes, shaded as the matching game shades them: the 3-D edge is a sixth of
// the face's width or more, every level shows the bottom band of its edge, and where a tile shows
// its face and its edge its lit side is clearly darker than its face and its bottom darker still,
// so that the levels can be told apart and counted. With TILVORA_SCREENSHOT_DIR set each board is
// also saved as a picture.
#include "matching/BoardTestSupport.h"
#include "support/ShippedDisplay.h"

#include "framework/clDisplay.h"
#include "framework/clDisplayTiles.h"
#include "framework/clSprite.h"
#include "framework/clTileSetList.h"
#include "framework/clTileView.h"
#include "platform/Animation.h"
#include "platform/Folders.h"
#include "shell/clSettings.h"

#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsScene>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tilvora::test;

namespace {

constexpr i32 kViewWidth = 1400, kViewHeight = 1000;

// The shipped set's display with its layers attached, as the play window has them.
class ReliefDisplay : public ShippedDisplay {
public:
    explicit ReliefDisplay(const char* tiles)
        : ShippedDisplay(tiles, kViewWidth, kViewHeight)
    {
        gDisplay.AttachLayers();
    }
};

double Luminance(QRgb c)
{
    return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c);
}

// The tile's own sprite is the topmost at every point of the box: nothing lies over that part.
bool Uncovered(const clTilePiece& tile, const QRect& box)
{
    const QGraphicsItem* own = tile.sprite.Layer()->Item();
    for (const QPoint point : { box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight(), box.center() }) {
        const auto items = gDisplay.Scene()->items(QPointF(point) + QPointF(0.5, 0.5), Qt::IntersectsItemBoundingRect,
            Qt::DescendingOrder);
        if (items.isEmpty() || items.front() != own)
            return false;
    }
    return true;
}

double MeanLuminance(const QImage& frame, const QRect& box)
{
    double sum = 0;
    for (i32 y = box.top(); y <= box.bottom(); ++y) {
        for (i32 x = box.left(); x <= box.right(); ++x)
            sum += Luminance(frame.pixel(x, y));
    }
    return sum / (box.width() * box.height());
}

// Per level, the strongest showing of an edge: the tile whose bottom band and face are in view
// with the largest step from face to bottom, and what its lit side shows when that is in view too.
struct LevelRelief {
    double face = 0, bottom = 0, side = -1;
};

std::map<i32, LevelRelief> MeasureLevels(clLayout& board, const QImage& frame)
{
    const clTileMetrics t = gDisplay.Tiles();
    std::map<i32, LevelRelief> levels;
    for (u32 i = 0; i < board.count; ++i) {
        const clTilePiece& tile = *board.GetTile(i);
        if (!tile.present)
            continue;
        const i32 x = gDisplay.TileX(tile.column, tile.layer);
        const i32 y = gDisplay.TileY(tile.row, tile.layer);
        // Inside the face outline and the rounded corners: the face's upper left quarter, which a
        // tile of the next level laid half a tile aside leaves in view, and the middle of each
        // part of the edge.
        const QRect face(x + t.width / 8, y + t.height / 8, t.width / 6, t.height / 6);
        const QRect bottom(x + t.width / 4, y + t.height + 1, t.width / 2, t.dy - 2);
        const QRect side(x + t.width + 1, y + t.height / 4, t.dx - 2, t.height / 2);
        if (!Uncovered(tile, face) || !Uncovered(tile, bottom))
            continue;
        LevelRelief relief { MeanLuminance(frame, face), MeanLuminance(frame, bottom), -1 };
        if (Uncovered(tile, side))
            relief.side = MeanLuminance(frame, side);
        LevelRelief& best = levels[i32(tile.layer + 0.01)];
        const bool better = relief.face - relief.bottom > best.face - best.bottom;
        if (better || (relief.side >= 0 && best.side < 0 && relief.face - relief.bottom >= best.face - best.bottom - 1))
            best = relief;
    }
    return levels;
}

// The levels whose tiles show the bottom band of their edge somewhere.
u32 BandLevels(clLayout& board)
{
    const clTileMetrics t = gDisplay.Tiles();
    std::set<i32> levels;
    for (u32 i = 0; i < board.count; ++i) {
        const clTilePiece& tile = *board.GetTile(i);
        const i32 x = gDisplay.TileX(tile.column, tile.layer);
        const i32 y = gDisplay.TileY(tile.row, tile.layer);
        if (tile.present && Uncovered(tile, QRect(x + t.width / 4, y + t.height + 1, t.width / 2, t.dy - 2)))
            levels.insert(i32(tile.layer + 0.01));
    }
    return u32(levels.size());
}

void Save(const QImage& frame, const std::string& name)
{
    const QString folder = qEnvironmentVariable("TILVORA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        frame.save(QDir(folder).filePath(QString::fromStdString(name)));
}

} // namespace

// The Standard board and a tower of seven levels, the hardest to count.
std::vector<ShippedLayout> MeasuredBoards()
{
    std::vector<ShippedLayout> boards = { ShippedLayouts().front() };
    for (const ShippedLayout& layout : ShippedLayouts()) {
        if (layout.title == "Lighthouse")
            boards.push_back(layout);
    }
    return boards;
}

TEST(BoardRelief, EveryLevelOfTheStandardBoardAndATowerShowsItsEdgeAtEverySize)
{
    platform::ManualClockScope manual(20);
    ASSERT_TRUE(gSettings.shading) << "measured with the shading a player starts with";
    const struct {
        const char* file;
        const char* name;
    } sets[] = { { "vozk.tiles", "porcelain" }, { "tilesets/contrast.tiles", "contrast" } };
    const i32 sizes[][2] = { { 72, 96 }, { 54, 72 }, { 45, 60 }, { 36, 48 }, { 27, 36 } };
    const std::vector<ShippedLayout> boards = MeasuredBoards();
    ASSERT_EQ(boards.size(), 2u);
    for (const auto& set : sets) {
        ReliefDisplay display(set.file);
        for (const ShippedLayout& layout : boards) {
            std::unique_ptr<clLayout> board = ShippedBoard(layout);
            DealPlain(*board);
            for (const auto& size : sizes) {
                const std::string where = std::string(set.name) + "-" + layout.base + "-"
                    + std::to_string(size[0]) + "x" + std::to_string(size[1]);
                SCOPED_TRACE(where);
                gDisplay.SetExplicitTileSize(u32(size[0]), u32(size[1]));
                const clTileMetrics t = gDisplay.Tiles();
                ASSERT_EQ(t.width, size[0]);
                EXPECT_GE(6 * t.dx, t.width) << "the edge is a sixth of the face's width or more";
                EXPECT_GE(6 * t.dy, t.width);

                board->ShowAll();
                manual.Clock().Advance(0.01);
                Save(display.Frame(), "relief-" + where + ".png");
                // Measured on blank faces, shaded as the faces are: the face is one colour.
                std::map<u32, u32> faces;
                for (u32 i = 0; i < board->count; ++i) {
                    faces[i] = board->GetTile(i)->face;
                    board->GetTile(i)->face = 42;
                }
                board->ShowAll();
                manual.Clock().Advance(0.01);
                const std::map<i32, LevelRelief> levels = MeasureLevels(*board, display.Frame());
                for (auto& [i, face] : faces)
                    board->GetTile(i)->face = face;

                // In a tower the faces of the middle levels lie under the top: their edges show.
                EXPECT_EQ(BandLevels(*board), board->depth) << "each level shows an edge";
                EXPECT_GE(levels.size(), 4u) << "levels with a face and an edge in view";
                bool sideSeen = false;
                for (const auto& [level, relief] : levels) {
                    SCOPED_TRACE("level " + std::to_string(level));
                    EXPECT_GE(relief.face - relief.bottom, 90)
                        << "face " << relief.face << ", bottom " << relief.bottom;
                    if (relief.side < 0)
                        continue;
                    sideSeen = true;
                    EXPECT_GE(relief.side - relief.bottom, 20) << "the side is lit, the bottom in shade";
                    EXPECT_GE(relief.face - relief.side, 60) << "the side is clearly darker than the face";
                }
                EXPECT_TRUE(sideSeen);
            }
        }
    }
}
