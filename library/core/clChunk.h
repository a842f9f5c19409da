// The tile-set code's reader of a package: finds the n-th chunk with an id and reads its data.
#pragma once

#include "library/core/clTypes.h"

#include <QString>

#include <memory>

class clMemory;
class clPackage;

class clChunk {
public:
    clChunk();
    ~clChunk();
    clChunk(const clChunk&) = delete;
    clChunk& operator=(const clChunk&) = delete;

    // Replaces any package opened before; false when the path is not a package.
    bool Open(const char* path);
    bool Open(const QString& path);

    // Positions at the data of the index-th (0 = first) chunk with id and sets id and remaining.
    bool Find(u32 id, i32 index);
    // Leaves the package after the search: a Find must follow before reading.
    u32 Count(u32 id);

    // Each counts what it read off remaining. Reads may run on past the chunk, into the next
    // header; remaining then wraps.
    bool ReadU32(u32& value);
    bool ReadI32(i32& value);
    // 4 bytes, sign-extended.
    bool ReadLong(i64& value);
    bool ReadData(void* buffer, u32 length);

    // The remaining bytes of the chunk as a new block owned by the caller, not terminated;
    // none when nothing remains or the read fails.
    clMemory* ReadBlock();

    bool IsOpen() const { return package != nullptr; }

    u32 id = 0;
    u32 remaining = 0;

private:
    std::unique_ptr<clPackage> package;
};
