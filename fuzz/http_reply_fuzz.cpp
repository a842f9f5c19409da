// Feeds bytes to the HTTP reply parser as one peer might send them, in two pieces.
#include "library/core/clHttpReply.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    // The first byte chooses where the reply is split, so partial reads are covered too.
    const u32 length = u32(size - 1);
    const u32 split = length == 0 ? 0 : data[0] % (length + 1);
    clHttpReplyParser parser;
    parser.Feed(data + 1, split);
    parser.Feed(data + 1 + split, length - split);
    parser.Close();
    const auto& body = parser.GetBody();
    if (body.size() > clHttpReplyParser::kBodyLimit)
        __builtin_trap();
    return 0;
}
