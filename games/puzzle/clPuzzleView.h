// Small pieces the puzzle game classes share for what they show: the status texts through the shell
// and the hit test of a face rectangle.
#pragma once

#include "games/puzzle/clPuzzle.h"
#include "library/core/clGeometry.h"

inline void SetPuzzleStatus(const char* text)
{
    ShellServices().SetStatusText(text);
}

inline void SetPuzzlePane(u32 pane, const char* text)
{
    ShellServices().SetPaneText(pane, text);
}

// Left and top inclusive, right and bottom exclusive.
inline bool RectHolds(const clRect& rect, const clPoint& point)
{
    return point.h >= rect.left && point.h < rect.right && point.v >= rect.top && point.v < rect.bottom;
}
