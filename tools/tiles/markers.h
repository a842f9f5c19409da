// The marker symbols drawn on empty places of the board: what a place takes, in the design space
// of the faces.
#pragma once

#include <QPainter>

namespace tiles {

constexpr int kSymbols = 26;
// 20-25: the 1 and the 9 of each suit, for foundations that take one suit.
constexpr int kFirstSuitEnd = 20;

void DrawMarker(QPainter& p, int symbol);

} // namespace tiles
