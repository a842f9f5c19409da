// Reads arbitrary bytes as a Kyodai layout text and takes what reads into the editor.
#include "games/matching/clEditorModel.h"
#include "games/matching/clLayoutImport.h"

#include <cstdint>

namespace {

// What the editor does with a layout it read: rebuilds it tile by tile, orders and links it.
void Take(const clLayoutImport& layout)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Take(ParseKyodaiLayout(reinterpret_cast<const char*>(data), size));
    return 0;
}
