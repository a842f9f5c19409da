// Lettering on the faces and marks: the two typefaces and text fitted to a box.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tiles {

extern const char* const kCjkFont;
extern const char* const kLatinFont;

QFont Font(const char* family, double pixels, bool bold = false);

// The text scaled to fill `box` as far as its shape allows, centred in it.
void Text(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& colour);

} // namespace tiles
