// zlib compression of whole buffers, as the compressed XML documents store them.
#pragma once

#include "library/core/clTypes.h"

// Largest unpacked size accepted: a small file cannot make us allocate without end.
inline constexpr u32 kUncompressLimit = 64u << 20;

// A new buffer with zlib's compress output (zlib format, default level); none for null or
// empty input or on failure. Free with FreeBuffer.
u8* CompressBuffer(const void* data, u32 length, u32* outLength);
// A new buffer with the unpacked bytes and one zero byte after them (not counted); none for
// damaged input, a stream that does not end, or more than kUncompressLimit bytes.
u8* UncompressBuffer(const void* data, u32 length, u32* outLength);
void FreeBuffer(void* buffer);
