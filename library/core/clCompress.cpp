/*
 * Packs and unpacks whole memory buffers with zlib. Both directions return a block from malloc and
 * store its length only on success, so the caller owns the result and must leave outLength unread
 * after a null return. Unpacking does not know the final size beforehand and grows its block as
 * the data arrives.
 */
#include "library/core/clCompress.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

u8* CompressBuffer(const void* data, u32 length, u32* outLength)
{
    if (data == nullptr || length == 0 || outLength == nullptr)
        return nullptr;
    // The worst-case size for this length, so compress cannot run out of room; the call then
    // replaces size with the bytes really written.
    uLongf size = compressBound(length);
    auto* out = static_cast<u8*>(std::malloc(size));
    if (out == nullptr)
        return nullptr;
    if (compress(out, &size, static_cast<const Bytef*>(data), length) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = u32(size);
    return out;
}

u8* UncompressBuffer(const void* data, u32 length, u32* outLength)
{
    if (data == nullptr || length == 0 || outLength == nullptr)
        return nullptr;
    // One pass that grows its buffer, instead of unpacking again into each larger size.
    u64 capacity = 1u << 20;
    // The extra byte here and in the realloc leaves room for the final zero even when the data
    // fills the capacity.
    auto* out = static_cast<u8*>(std::malloc(capacity + 1));
    if (out == nullptr)
        return nullptr;
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream.avail_in = length;
    int result = Z_OK;
    for (;;) {
        // Worked out again each round, because realloc may have moved the block.
        stream.next_out = out + stream.total_out;
        stream.avail_out = uInt(capacity - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
        // Z_OK with room left over means the input ran out before the stream ended; that is
        // refused after the loop.
        if (result != Z_OK || stream.avail_out != 0)
            break;
        if (capacity >= kUncompressLimit) {
            // Full at the limit: the stream ends exactly here or is too large.
            u8 probe = 0;
            // zlib may still have only the trailer to read, so it gets one byte of room: if that
            // byte is filled, the data is over the limit.
            stream.next_out = &probe;
            stream.avail_out = 1;
            result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_STREAM_END || stream.avail_out == 0)
                result = Z_BUF_ERROR;
            break;
        }
        capacity = std::min<u64>(capacity * 2, kUncompressLimit);
        auto* grown = static_cast<u8*>(std::realloc(out, capacity + 1));
        // A failed realloc leaves the old block valid, and it is freed with the other failures
        // below.
        if (grown == nullptr) {
            result = Z_MEM_ERROR;
            break;
        }
        out = grown;
    }
    const u64 total = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        std::free(out);
        return nullptr;
    }
    out[total] = 0;
    *outLength = u32(total);
    return out;
}

void FreeBuffer(void* buffer)
{
    std::free(buffer);
}
