// Pelmanism: its grid of face-down tiles with one found pair face up. Stones: the stock's piles
// above the grid of cell outlines, a few stones of different colours placed.
#include "PuzzlePreviews.h"

#include "PreviewDrawing.h"

#include <QPainterPath>

#include <algorithm>

namespace {

const QColor kMarks[] = { QColor(190, 40, 40), QColor(30, 70, 160), QColor(200, 160, 20), QColor(30, 130, 60),
    QColor(120, 40, 140), QColor(20, 120, 120) };

struct MemoryGame {
    const char* key;
    int columns;
    int rows;
    bool pairs;
};

const MemoryGame kMemoryGames[] = {
    { "pelmanism", 12, 6, false },
    { "bigpelmanism", 16, 9, false },
    { "smallpelmanism", 9, 4, false },
    { "pelmanismpairs", 12, 6, true },
};

struct StonesGame {
    const char* key;
    int columns;
    int rows;
    int groups;
};

const StonesGame kStonesGames[] = {
    { "stones", 12, 8, 6 },
    { "loosestones", 12, 8, 6 },
    { "freestones", 12, 8, 6 },
    { "throwingstones", 12, 8, 6 },
    { "smallstones", 10, 7, 5 },
    { "tinypebbles", 8, 6, 4 },
};

// The largest tile of 3 x 4 proportions that lets the columns and rows fit the box.
QSizeF TileSize(int columns, int rows, double width, double height)
{
    const double w = std::min(width / columns, height / rows * 0.75);
    return QSizeF(w, w / 0.75);
}

QImage Memory(const MemoryGame& game)
{
    QImage image = BlankPreview();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(40, 150, 60), QColor(10, 60, 20));
    const QSizeF tile = TileSize(game.columns, game.rows, kPreviewWidth - 40.0, kPreviewHeight - 30.0);
    const double left = (kPreviewWidth - tile.width() * game.columns) / 2;
    const double top = (kPreviewHeight - tile.height() * game.rows) / 2;
    // The found pair, and in Pelmanism Pairs a second one of another class.
    const int up[][3]
        = { { 2, 1, 0 }, { game.columns - 3, game.rows - 2, 0 }, { 5, 0, 4 }, { game.columns - 2, 2, 4 } };
    const int shown = game.pairs ? 4 : 2;
    for (int column = 0; column < game.columns; ++column) {
        for (int row = 0; row < game.rows; ++row) {
            const QRectF face(
                left + column * tile.width(), top + row * tile.height(), tile.width() - 2, tile.height() - 2);
            int mark = -1;
            for (int k = 0; k < shown; ++k) {
                if (up[k][0] == column && up[k][1] == row)
                    mark = up[k][2];
            }
            if (mark < 0)
                TileBack(painter, face, 1.5);
            else
                Tile(painter, face, 1.5, kMarks[mark]);
        }
    }
    return image;
}

// A stone: a tile tinted with its colour group and marked with its face.
void Stone(QPainter& painter, QRectF face, int colour, int mark)
{
    Tile(painter, face, 1.5, kMarks[mark]);
    QPainterPath front;
    front.addRoundedRect(face, 4, 4);
    QColor tint = kMarks[colour];
    tint.setAlpha(70);
    painter.fillPath(front, tint);
}

QImage Stones(const StonesGame& game)
{
    QImage image = BlankPreview();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Felt(painter, QColor(40, 150, 60), QColor(10, 60, 20));
    // Two rows of the board hold the stock above the grid.
    const QSizeF tile = TileSize(game.columns, game.rows + 2, kPreviewWidth - 60.0, kPreviewHeight - 24.0);
    const double left = (kPreviewWidth - tile.width() * game.columns) / 2;
    const double top = (kPreviewHeight - tile.height() * (game.rows + 2)) / 2;
    const int piles = game.columns - 2;
    for (int pile = 0; pile < piles; ++pile) {
        const QRectF face(left + (pile + 0.5) * tile.width(), top, tile.width() - 2, tile.height() - 2);
        for (int level = 3; level > 0; --level)
            TileBack(painter, face.translated(level * 1.5, level * 1.5), 1);
        if (pile + 1 == piles)
            Stone(painter, face, 2 % game.groups, 3 % game.groups);
        else
            TileBack(painter, face, 1);
    }
    const double gridTop = top + 2 * tile.height();
    painter.setPen(QPen(QColor(220, 235, 220, 170), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    for (int column = 0; column < game.columns; ++column) {
        for (int row = 0; row < game.rows; ++row)
            painter.drawRoundedRect(
                QRectF(left + column * tile.width() + 1, gridTop + row * tile.height() + 1, tile.width() - 4,
                    tile.height() - 4),
                3, 3);
    }
    // The first stones in the corners and the middle, and a short chain grown from one of them.
    const int last = game.columns - 1, bottom = game.rows - 1;
    const int placed[][4] = { { 0, 0, 0, 0 }, { last, 0, 1, 1 }, { 0, bottom, 2, 2 }, { last, bottom, 3, 3 },
        { 1, 0, 0, 1 }, { 2, 0, 1, 1 }, { 2, 1, 1, 2 }, { 1, bottom, 2, 0 }, { last, 1, 1, 3 } };
    for (const auto& stone : placed) {
        const QRectF face(left + stone[0] * tile.width(), gridTop + stone[1] * tile.height(),
            tile.width() - 2, tile.height() - 2);
        Stone(painter, face, stone[2] % game.groups, stone[3] % game.groups);
    }
    return image;
}

QString PathOf(const QDir& root, const char* key)
{
    return root.filePath(QStringLiteral("games/%1.png").arg(QString::fromLatin1(key)));
}

} // namespace

bool SaveMemoryAndStonesPreviews(const QDir& root)
{
    for (const MemoryGame& game : kMemoryGames) {
        if (!SavePreview(Memory(game), PathOf(root, game.key)))
            return false;
    }
    for (const StonesGame& game : kStonesGames) {
        if (!SavePreview(Stones(game), PathOf(root, game.key)))
            return false;
    }
    return true;
}
