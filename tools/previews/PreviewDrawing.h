// What the preview pictures are drawn with: the blank picture, the felt and the tiles.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

constexpr int kPreviewWidth = 388;
constexpr int kPreviewHeight = 212;

QImage BlankPreview();
void Felt(QPainter& painter, QColor centre, QColor edge);
// One upright tile: ivory face, a darker edge below and to the right, and a round mark when given.
void Tile(QPainter& painter, QRectF face, double edge, QColor mark);
// The same tile lying face down, its back as the play field shows it.
void TileBack(QPainter& painter, QRectF face, double edge);
bool SavePreview(const QImage& image, const QString& path);
