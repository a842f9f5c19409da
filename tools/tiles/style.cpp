// The two tile sets the program ships: porcelain on jade, and high contrast.
#include "tools/tiles/style.h"

namespace tiles {

namespace {

// The edge clearly darker than the face, its bottom darker still, so that the levels of a tall
// stack read as bands of their own.
const QColor kBoneSide(190, 174, 140), kBoneBottom(118, 104, 78);
const QColor kJadeSide(52, 150, 138), kJadeBottom(22, 88, 82);
const QColor kGreySide(172, 172, 172), kGreyBottom(92, 92, 92);
const QColor kNavySide(64, 84, 190), kNavyBottom(20, 28, 96);

} // namespace

const Style kPorcelain {
    .contrast = false,
    .faceTop = QColor(255, 254, 250),
    .faceBottom = QColor(238, 234, 222),
    .outline = QColor(120, 110, 90),
    .backTop = QColor(44, 136, 128),
    .backBottom = QColor(22, 84, 90),
    .faceBody = { .nearSide = kBoneSide,
        .nearBottom = kBoneBottom,
        .farSide = kJadeSide,
        .farBottom = kJadeBottom,
        .silhouette = QColor(16, 36, 32, 210),
        .nearShare = 0.5 },
    .backBody = { .nearSide = kJadeSide,
        .nearBottom = kJadeBottom,
        .farSide = kBoneSide,
        .farBottom = kBoneBottom,
        .silhouette = QColor(16, 36, 32, 210),
        .nearShare = 0.5 },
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
    .faceBody = { .nearSide = kGreySide,
        .nearBottom = kGreyBottom,
        .farSide = kNavySide,
        .farBottom = kNavyBottom,
        .silhouette = QColor(0, 0, 0),
        .nearShare = 0.5 },
    .backBody = { .nearSide = kNavySide,
        .nearBottom = kNavyBottom,
        .farSide = kGreySide,
        .farBottom = kGreyBottom,
        .silhouette = QColor(0, 0, 0),
        .nearShare = 0.5 },
    .blue = QColor(0, 60, 220),
    .red = QColor(215, 0, 0),
    .green = QColor(0, 130, 30),
    .ink = QColor(0, 0, 0),
};

} // namespace tiles
