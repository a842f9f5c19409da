/*
 * Looks up chunks by id and occurrence in a package and hands out their data. Open installs a
 * package, Find positions it and records the size of the chunk in remaining, and the read methods
 * then take bytes from the package and lower remaining to match. The package has a single read
 * position, shared by searching and reading, so a new search abandons the chunk being read.
 */
#include "library/core/clChunk.h"

#include "library/core/clException.h"
#include "library/core/clMemory.h"
#include "library/core/clPackage.h"

clChunk::clChunk() = default;

clChunk::~clChunk() = default;

bool clChunk::Open(const char* path)
{
    if (path == nullptr)
        return false;
    package.reset();
    try {
        auto opened = std::make_unique<clPackage>();
        // Thrown so that a plain refusal and a clException from the package end in the same
        // handler. The old package is already gone by then, so a failed Open leaves the object
        // closed.
        if (!opened->Open(path))
            throw clException("clPackage::Open");
        package = std::move(opened);
        return true;
    } catch (const clException&) {
        return false;
    }
}

bool clChunk::Open(const QString& path)
{
    return !path.isNull() && Open(path.toUtf8().constData());
}

bool clChunk::Find(u32 chunkId, i32 index)
{
    if (chunkId == 0 || index < 0 || !package)
        return false;
    package->Rewind();
    if (!package->FindChunk(chunkId))
        return false;
    // Passes one match per round: index 2 skips the first two matches and stops at the third.
    for (i32 i = 0; i < index; ++i) {
        package->SkipChunk();
        if (!package->FindChunk(chunkId))
            return false;
    }
    // Set only once the search has succeeded; a failed Find keeps the old id and remaining
    // although the package has moved.
    id = package->chunkId;
    remaining = package->chunkSize;
    return true;
}

u32 clChunk::Count(u32 chunkId)
{
    if (chunkId == 0 || !package)
        return 0;
    package->Rewind();
    u32 count = 0;
    while (package->FindChunk(chunkId)) {
        ++count;
        package->SkipChunk();
    }
    return count;
}

bool clChunk::ReadU32(u32& value)
{
    if (!package || !package->ReadU32(value))
        return false;
    remaining -= 4;
    return true;
}

bool clChunk::ReadI32(i32& value)
{
    u32 word = 0;
    if (!ReadU32(word))
        return false;
    value = i32(word);
    return true;
}

bool clChunk::ReadLong(i64& value)
{
    i32 word = 0;
    if (!ReadI32(word))
        return false;
    // The widening starts from a signed word, so FF FF FF FF becomes -1 and not 4294967295.
    value = word;
    return true;
}

bool clChunk::ReadData(void* buffer, u32 length)
{
    if (!package || !package->ReadData(buffer, length))
        return false;
    remaining -= length;
    return true;
}

clMemory* clChunk::ReadBlock()
{
    if (remaining == 0 || !package)
        return nullptr;
    try {
        // A count that ran past the chunk could ask for gigabytes the file does not hold:
        // it is a short read, found before anything is allocated.
        if (remaining > package->BytesLeft())
            throw clException("clChunk::ReadBlock");
        auto block = std::make_unique<clMemory>(remaining);
        if (!package->ReadData(block->data, remaining))
            throw clException("clChunk::ReadBlock");
        remaining = 0;
        // Ownership passes to the caller here; on the throws above, the unique_ptr frees the
        // block.
        return block.release();
    } catch (const clException&) {
        return nullptr;
    }
}
