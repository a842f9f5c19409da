// The tile body: a rounded face extruded back by the 3-D edge, seen from the upper left, so that
// the right side catches the light and the bottom lies in shade.
#pragma once

#include <QColor>
#include <QImage>

// The body is two layers deep: the near part under the face and the far part behind it, each with
// a colour on the lit side and one on the shaded bottom.
struct BodyColours {
    QColor nearSide, nearBottom, farSide, farBottom;
    QColor silhouette;    // the line round the whole body, so that stacked bodies stay apart
    double nearShare = 0; // of the depth, 0 to 1
};

// A face-down tile lies the other way up: the far layer of a face-up tile is its near one.
BodyColours Turned(const BodyColours& up);

// A picture of (faceW + ex) x (faceH + ey): the body under a face of faceW x faceH at the top
// left, with corners of `radius`. The face area itself is left in the near side colour, to be
// painted over.
QImage ExtrudedBody(int faceW, int faceH, int ex, int ey, double radius, const BodyColours& colours);
