// Reads arbitrary bytes as a layout file the editor opens, and through the import chain under a name without a known extension.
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
    Take(ParseEditorLayoutFile(data, size));
    Take(ImportLayoutData(data, size, "import.txt"));
    return 0;
}
