// The 42 faces, drawn in a design space of 100 x 138 that the caller scales into the symbol area:
// nine each of the three suits, the three dragons, the four winds, the four flowers, the four
// seasons. Each family is drawn in a file of its own.
#pragma once

#include "tools/tiles/style.h"

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>

namespace tiles {

constexpr int kFaces = 42;
constexpr double kDesignW = 100;
constexpr double kDesignH = 138;

void DrawFace(QPainter& p, int face, const Style& s);

// The suits, by rank from 1 to 9 (suits.cpp).
void DrawDots(QPainter& p, int rank, const Style& s);
void DrawBamboo(QPainter& p, int rank, const Style& s);
void DrawCharacter(QPainter& p, int rank, const Style& s);

// The honours, dragons red, green, white and winds east, south, west, north (honours.cpp).
void DrawDragon(QPainter& p, int dragon, const Style& s);
void DrawWind(QPainter& p, int wind, const Style& s);

// The flowers and the seasons, each from 0 to 3 (flowers.cpp).
QColor FlowerColour(int flower, const Style& s);
QColor SeasonColour(int season, const Style& s);
void DrawFlower(QPainter& p, int flower, const Style& s);
void DrawSeason(QPainter& p, int season, const Style& s);

// A leaf in the painter's brush: from `stem` along one curve out to its tip and along another
// back, each curve given as its two control points and its end.
void Leaf(QPainter& p, QPointF stem, const QPointF (&out)[3], const QPointF (&back)[3]);

// The corner index of a face: the rank of a suit tile in its suit's colour, the letter of a wind,
// D for a dragon in the dragon's colour, the number of a flower or season in its colour.
struct FaceIndex {
    QString text;
    QColor colour;
};

FaceIndex IndexOf(int face, const Style& s);

// The index's height in pixels on a face of height h: big enough to read on the smallest tile.
int IndexHeight(int h);

// The index text with its top left corner at `at` and its ink exactly `height` pixels high.
void DrawIndex(QPainter& p, QPointF at, int height, const FaceIndex& index);

} // namespace tiles
