// Reads arbitrary bytes as a Kyodai layout text and takes what reads into the editor.
#include "EditorFuzzTake.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TakeIntoEditor(ParseKyodaiLayout(reinterpret_cast<const char*>(data), size));
    return 0;
}
