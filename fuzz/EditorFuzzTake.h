// What the editor does with a layout one of its readers read: rebuilds it tile by tile, orders and
// links it, and takes a step back.
#pragma once

#include "games/matching/clEditorModel.h"
#include "games/matching/clLayoutImport.h"

inline void TakeIntoEditor(const clLayoutImport& layout)
{
    if (!layout.ok)
        return;
    static clEditorModel model;
    model.TakeImport(layout, "fuzz");
    model.CollectTiles();
    model.OrderTiles();
    model.FreeCount();
    model.Undo();
}
