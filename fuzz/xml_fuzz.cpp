// Reads XML documents, plain or zlib-compressed, then writes and reads them again.
#include "library/core/clCompress.h"
#include "library/core/clXMLDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (4u << 20))
        return 0;
    // The first byte says whether the rest is a compressed document.
    const bool compressed = (data[0] & 1) != 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    u64 length = size - 1;
    u8* plain = nullptr;
    if (compressed) {
        u32 plainLength = 0;
        plain = UncompressBuffer(data + 1, u32(size - 1), &plainLength);
        if (plain == nullptr)
            return 0;
        text = reinterpret_cast<const char*>(plain);
        length = plainLength;
    }
    clXMLDocument document;
    document.Parse(text, length);
    FreeBuffer(plain);

    const std::string written = document.ToText();
    clXMLDocument again;
    again.Parse(written.data(), written.size());
    again.ToText();

    // Walk the tree through the cursor, as callers do.
    document.Rewind();
    while (document.FirstChild()) {
        document.GetAttribute("name");
        bool flag = false;
        document.GetAttribute("flag", flag);
    }
    return 0;
}
