// What a tile set looks like: the colours of its faces, its bodies and its inks.
#pragma once

#include "tools/tiles/body.h"

#include <QColor>

namespace tiles {

// A colour left out stays invalid: the marks give only their inks.
struct Style {
    bool contrast = false; // bolder strokes and Latin lettering for the high-contrast set
    QColor faceTop {}, faceBottom {}; // the face's gradient
    QColor outline {};
    QColor backTop {}, backBottom {}; // the gradient of a face-down tile
    BodyColours faceBody {}; // a face-down tile shows it Turned
    QColor blue {}, red {}, green {}, ink {};
};

extern const Style kPorcelain;
extern const Style kContrast;

} // namespace tiles
