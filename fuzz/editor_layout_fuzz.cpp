// Reads arbitrary bytes as a layout file the editor opens, and through the import chain under a
// name without a known extension.
#include "EditorFuzzTake.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TakeIntoEditor(ParseEditorLayoutFile(data, size));
    TakeIntoEditor(ImportLayoutData(data, size, "import.txt"));
    return 0;
}
