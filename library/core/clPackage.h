// A package file: "ZOLM", the size of the chunk area, then chunks (id, size, data), all
// little-endian. Tile sets and the symbol file are packages; the program only reads them.
#pragma once

#include "library/core/clFile.h"

// The 32-bit value of a four-character code: its big-endian reading spells the code, so a
// file, which stores it little-endian, holds the characters in reverse order.
constexpr u32 ChunkId(const char (&code)[5])
{
    return u32(u8(code[0])) << 24 | u32(u8(code[1])) << 16 | u32(u8(code[2])) << 8 | u32(u8(code[3]));
}

class clPackage : public clFile {
public:
    static constexpr u32 kMagic = ChunkId("ZOLM");

    clPackage() = default;
    ~clPackage() override;

    using clFile::Open;
    // Reads the header (false for a short one or another magic, and the file is closed), reads
    // a "VERS" chunk when there is one, and leaves the file at the first chunk header.
    bool Open(const char* path) override;

    // From the current position to the next chunk with id, positioned at its data. A chunk
    // whose data would pass the end of the chunk area or of the file ends the search: a
    // crafted size can neither wrap the walk back nor make a reader go past the file.
    bool FindChunk(u32 id);
    // Right after FindChunk: to the next chunk header.
    void SkipChunk();
    void Rewind();
    bool ReadChunkHeader();
    // Bytes from the current position to the end of the file as it was at opening.
    u64 BytesLeft();

    u32 chunkId = 0; // of the last header read
    u32 chunkSize = 0;
    // 64-bit, so that an area size near 2^32 cannot wrap the end below the start.
    u64 dataStart = 0;
    u64 dataEnd = 0;

private:
    u64 Position();
    void MoveTo(u64 offset);

    u64 fileEnd = 0;
};
