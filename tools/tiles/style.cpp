// The two tile sets the program ships: porcelain on jade, and high contrast.
#include "tools/tiles/style.h"

namespace tiles {

namespace {

// The edge clearly darker than the face, its bottom darker still, so that the levels of a tall
// stack read as bands of their own.
const BodyColours kBoneOnJade { .nearSide = QColor(190, 174, 140),
    .nearBottom = QColor(118, 104, 78),
    .farSide = QColor(52, 150, 138),
    .farBottom = QColor(22, 88, 82),
    .silhouette = QColor(16, 36, 32, 210),
    .nearShare = 0.5 };
const BodyColours kGreyOnNavy { .nearSide = QColor(172, 172, 172),
    .nearBottom = QColor(92, 92, 92),
    .farSide = QColor(64, 84, 190),
    .farBottom = QColor(20, 28, 96),
    .silhouette = QColor(0, 0, 0),
    .nearShare = 0.5 };

} // namespace

const Style kPorcelain {
    .contrast = false,
    .faceTop = QColor(255, 254, 250),
    .faceBottom = QColor(238, 234, 222),
    .outline = QColor(120, 110, 90),
    .backTop = QColor(44, 136, 128),
    .backBottom = QColor(22, 84, 90),
    .faceBody = kBoneOnJade,
    .blue = QColor(31, 95, 191),
    .red = QColor(210, 52, 40),
    .green = QColor(28, 140, 74),
    .ink = QColor(28, 36, 60),
};

const Style kContrast {
    .contrast = true,
    .faceTop = QColor(255, 255, 255),
    .faceBottom = QColor(255, 255, 255),
    .outline = QColor(0, 0, 0),
    .backTop = QColor(20, 30, 90),
    .backBottom = QColor(10, 15, 50),
    .faceBody = kGreyOnNavy,
    .blue = QColor(0, 60, 220),
    .red = QColor(215, 0, 0),
    .green = QColor(0, 130, 30),
    .ink = QColor(0, 0, 0),
};

} // namespace tiles
