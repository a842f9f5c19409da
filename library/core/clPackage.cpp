/*
 * Walks a file of sized chunks by moving the file position. Open checks the header and sets the
 * bounds; FindChunk then goes from header to header until the id matches. It starts wherever the
 * file stands, which must be a chunk header, so chunks already passed are found again only after
 * Rewind.
 */
#include "library/core/clPackage.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr u32 kHeaderSize = 8;

} // namespace

clPackage::~clPackage() = default;

bool clPackage::Open(const char* path)
{
    if (path == nullptr || !clFile::Open(path))
        return false;
    struct stat info { };
    u32 magic = 0;
    u32 areaSize = 0;
    if (::fstat(fd, &info) != 0 || !ReadU32(magic) || !ReadU32(areaSize) || magic != kMagic) {
        Close();
        return false;
    }
    fileEnd = u64(info.st_size);
    dataStart = Position();
    dataEnd = dataStart + areaSize;
    // The format version is read but nothing depends on it yet.
    if (FindChunk(ChunkId("VERS"))) {
        u8 version[4];
        ReadData(version, sizeof version);
    }
    // The search for "VERS" moves the file even when it finds nothing.
    Rewind();
    return true;
}

bool clPackage::FindChunk(u32 id)
{
    if (id == 0 || fd < 0)
        return false;
    const u64 limit = std::min(dataEnd, fileEnd);
    u64 position = Position();
    while (position < dataEnd && position + kHeaderSize <= limit) {
        if (!ReadChunkHeader())
            return false;
        // A header at 8 with chunkSize 20 has its data at 16 and the next header at 36.
        const u64 next = position + kHeaderSize + chunkSize;
        if (next > limit)
            return false;
        if (chunkId == id)
            return true;
        MoveTo(next);
        position = next;
    }
    return false;
}

void clPackage::SkipChunk()
{
    // Counts from the current position, so data already read would carry it past the next header.
    Skip(chunkSize);
}

void clPackage::Rewind()
{
    MoveTo(dataStart);
}

bool clPackage::ReadChunkHeader()
{
    u32 id = 0;
    u32 size = 0;
    if (!ReadU32(id) || !ReadU32(size))
        return false;
    chunkId = id;
    chunkSize = size;
    return true;
}

u64 clPackage::BytesLeft()
{
    const u64 position = Position();
    return position < fileEnd ? fileEnd - position : 0;
}

u64 clPackage::Position()
{
    if (fd < 0)
        return 0;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position < 0 ? 0 : u64(position);
}

void clPackage::MoveTo(u64 offset)
{
    if (fd >= 0)
        ::lseek(fd, off_t(offset), SEEK_SET);
}
