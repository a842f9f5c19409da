// Builds a package file (the format clPackage reads) in memory and writes it in one go; the
// generators of the tile sets and the symbol file and the tests' fixtures use it.
#pragma once

#include "library/core/clTypes.h"

#include <string>
#include <vector>

class clPackageWriter {
public:
    // Chunks are written in the order they are added.
    void AddChunk(u32 id, const std::vector<u8>& data);
    void AddU32Chunk(u32 id, u32 value);
    // The text and its terminating zero byte.
    void AddTextChunk(u32 id, const std::string& text);

    // The whole file: magic, size of the chunk area, chunks.
    std::vector<u8> Bytes() const;
    // Atomic: the file is either the whole package or left as it was.
    bool Write(const char* path) const;

private:
    std::vector<u8> area;
};

// Little-endian appenders for building chunk data.
void AppendU32(std::vector<u8>& out, u32 value);
void AppendI32(std::vector<u8>& out, i32 value);
void AppendBytes(std::vector<u8>& out, const std::vector<u8>& bytes);
