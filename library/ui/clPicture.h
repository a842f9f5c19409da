// Pictures by name: the one place that turns the names the program gives its pictures
// ("quit.icns", or a bare "victory") into the PNG files the resources folder holds.
#pragma once

#include <QImage>
#include <QString>
#include <QVariant>

// "<name>.icns" (with or without a folder in front) and a bare name stand for
// images/<name>.png of the resources folder; any other name is a file path, taken as it is.
// Empty for a null name or a picture name that could reach outside the images folder.
QString PictureFile(const QString& name);

// The picture the name stands for, null when there is none. Pictures of the resources
// folder are read once and kept for the run.
QImage LoadPicture(const QString& name);

// A text naming a picture ("<name>.icns"), as bound rows carry their icons.
bool IsPictureName(const QVariant& value);
