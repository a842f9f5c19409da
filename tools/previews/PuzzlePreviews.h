// The launch-button pictures of the Pelmanism and Stones games.
#pragma once

#include <QDir>

// games/<key>.png of the ten games under the resources folder; false when one cannot be written.
bool SaveMemoryAndStonesPreviews(const QDir& root);
