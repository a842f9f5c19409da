/*
 * Reads and writes through one descriptor, with an optional block on either side of it. The
 * read-ahead block holds bytes the descriptor has already passed, the write-behind block bytes it
 * has not yet received. Reads and positioning therefore flush waiting writes first, and writes
 * drop what was read ahead, so the two blocks never hold waiting data at the same time. Without
 * the blocks, data goes straight to the system calls. Whole-file reading and the number helpers
 * are built on the same calls.
 */
#include "library/core/clFile.h"

#include "library/core/clException.h"
#include "library/core/clMemory.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lowest byte first on any machine: 0x01020304 becomes 04 03 02 01.
void PutU32(u8* bytes, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = u8(value >> (8 * i));
}

u32 GetU32(const u8* bytes)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

} // namespace

clFile::~clFile()
{
    Close();
}

bool clFile::Open(const char* path)
{
    return OpenRegular(path);
}

bool clFile::Open(const QString& path)
{
    if (path.isNull())
        return false;
    // The temporary UTF-8 array lives until the call returns, so the pointer stays good
    // throughout.
    return Open(path.toUtf8().constData());
}

bool clFile::OpenRegular(const char* path)
{
    if (path == nullptr)
        return false;
    Close();
    fd = platform::OpenRegularFile(path, O_RDONLY);
    return fd >= 0;
}

bool clFile::Create(const char* path)
{
    if (path == nullptr)
        return false;
    Close();
    fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd >= 0;
}

bool clFile::CreateNew(const char* path)
{
    if (path == nullptr)
        return false;
    Close();
    fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    return fd >= 0;
}

bool clFile::Create(const QString& path)
{
    if (path.isNull())
        return false;
    return Create(path.toUtf8().constData());
}

void clFile::Close()
{
    // Must come before the descriptor closes. A caller that needs to know whether the last block
    // was written calls Flush itself beforehand, since the failure flag is cleared below.
    Flush();
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    fAhead.reset();
    fAheadSize = fAheadAt = 0;
    fBehind.reset();
    fBehindSize = 0;
    fBehindFailed = false;
}

void clFile::Discard()
{
    // With nothing waiting, the Flush inside Close has no work; blocks flushed earlier stay in the
    // file.
    fBehindSize = 0;
    Close();
}

void clFile::ReadAhead()
{
    if (fd < 0 || fAhead)
        return;
    // When memory is short the pointer stays null and reads go directly to the file: slower, with
    // the same results.
    fAhead.reset(new (std::nothrow) u8[kAheadSize]);
    fAheadSize = fAheadAt = 0;
}

void clFile::WriteBehind()
{
    if (fd < 0 || fBehind)
        return;
    fBehind.reset(new (std::nothrow) u8[kBehindSize]);
    fBehindSize = 0;
    fBehindFailed = false;
}

bool clFile::Flush()
{
    if (fBehindSize > 0) {
        const u32 size = fBehindSize;
        // Emptied before the write, so a block that failed, perhaps after part of it was written,
        // is not sent twice. The failure flag then stays set until Close.
        fBehindSize = 0;
        if (!WriteDirect(fBehind.get(), size))
            fBehindFailed = true;
    }
    return !fBehindFailed;
}

void clFile::DropAhead()
{
    // After 4 bytes are taken from a block of 100, the descriptor stands 96 too far and moves back
    // by 96. The cast comes before the minus because a negated u32 would wrap to a large positive
    // number.
    if (fAheadAt < fAheadSize && fd >= 0)
        ::lseek(fd, -off_t(fAheadSize - fAheadAt), SEEK_CUR);
    fAheadSize = fAheadAt = 0;
}

bool clFile::ReadDirect(void* buffer, u32 length)
{
    ssize_t got;
    do
        got = ::read(fd, buffer, length);
    while (got < 0 && errno == EINTR);
    // A short count, as at the end of the file, is a failure, although the bytes that came are
    // already in buffer.
    return got >= 0 && u64(got) == length;
}

bool clFile::ReadAheadData(u8* buffer, u32 length)
{
    while (length > 0) {
        if (fAheadAt == fAheadSize) {
            // The block is used up here, so the descriptor stands where the reader does and a
            // large rest can skip the block. With 10000 bytes left in it, a read of 70000 copies
            // those, then refills for the remaining 60000.
            if (length >= kAheadSize)
                return ReadDirect(buffer, length);
            ssize_t got;
            do
                got = ::read(fd, fAhead.get(), kAheadSize);
            while (got < 0 && errno == EINTR);
            if (got <= 0)
                return false;
            fAheadSize = u32(got);
            fAheadAt = 0;
        }
        const u32 part = std::min(length, fAheadSize - fAheadAt);
        std::memcpy(buffer, fAhead.get() + fAheadAt, part);
        fAheadAt += part;
        buffer += part;
        length -= part;
    }
    return true;
}

bool clFile::ReadData(void* buffer, u32 length)
{
    if (buffer == nullptr || length == 0 || fd < 0)
        return false;
    Flush();
    if (fAhead)
        return ReadAheadData(static_cast<u8*>(buffer), length);
    return ReadDirect(buffer, length);
}

bool clFile::WriteDirect(const void* buffer, u32 length)
{
    const u8* bytes = static_cast<const u8*>(buffer);
    while (length > 0) {
        const ssize_t put = ::write(fd, bytes, length);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        // The system may take fewer bytes than asked, so the loop goes on with the rest.
        bytes += put;
        length -= u32(put);
    }
    return true;
}

bool clFile::WriteData(const void* buffer, u32 length)
{
    if (buffer == nullptr || length == 0 || fd < 0)
        return false;
    DropAhead();
    if (!fBehind)
        return WriteDirect(buffer, length);
    // The sum is taken in 64 bits so that a huge length cannot wrap. With 65530 bytes waiting, 10
    // more do not fit: the block is flushed and the 10 start a new one.
    if (fBehindFailed || (fBehindSize + u64(length) > kBehindSize && !Flush()))
        return false;
    // The block is empty whenever this is true, so writing directly keeps the bytes in order.
    if (length >= kBehindSize) {
        fBehindFailed = !WriteDirect(buffer, length);
        return !fBehindFailed;
    }
    std::memcpy(fBehind.get() + fBehindSize, buffer, length);
    fBehindSize += length;
    return true;
}

void clFile::Seek(u32 offset)
{
    Flush();
    DropAhead();
    if (fd >= 0)
        ::lseek(fd, off_t(offset), SEEK_SET);
}

void clFile::Skip(i32 offset)
{
    Flush();
    DropAhead();
    if (fd >= 0)
        ::lseek(fd, off_t(offset), SEEK_CUR);
}

void clFile::Skip(u32 offset)
{
    Flush();
    DropAhead();
    if (fd >= 0)
        ::lseek(fd, off_t(offset), SEEK_CUR);
}

u32 clFile::Tell()
{
    if (fd < 0)
        return 0;
    Flush();
    // Unread bytes are subtracted rather than dropped, so asking for the position does not cost
    // the block.
    const off_t position = ::lseek(fd, 0, SEEK_CUR) - off_t(fAheadSize - fAheadAt);
    return position < 0 ? 0 : u32(position);
}

u32 clFile::GetSize()
{
    if (fd < 0)
        return 0;
    Flush();
    DropAhead();
    const off_t end = ::lseek(fd, 0, SEEK_END);
    return end < 0 ? 0 : u32(end);
}

clMemory* clFile::Read()
{
    if (fd < 0)
        return nullptr;
    Flush();
    try {
        auto block = std::make_unique<clMemory>();
        // The size is taken in 64 bits: a file that cannot be held with its zero byte in a
        // 32-bit block is refused rather than read into a wrapped, too-small block.
        const off_t end = ::lseek(fd, 0, SEEK_END);
        // A size of 4294967295 is refused as well, because size + 1 would wrap to 0.
        if (end <= 0 || u64(end) >= std::numeric_limits<u32>::max())
            throw clException("clFile::Read");
        const u32 size = u32(end);
        if (block->Allocate(size + 1) == nullptr)
            throw clException("clMemory::Allocate");
        Seek(0);
        if (!ReadData(block->data, size))
            throw clException("clFile::Read");
        static_cast<u8*>(block->data)[size] = 0;
        return block.release();
    } catch (const clException&) {
        return nullptr;
    }
}

bool clFile::ReadU32(u32& value)
{
    u8 bytes[4];
    if (!ReadData(bytes, sizeof bytes))
        return false;
    value = GetU32(bytes);
    return true;
}

bool clFile::ReadU32ToLong(u64& value)
{
    u32 word = 0;
    if (!ReadU32(word))
        return false;
    value = word;
    return true;
}

bool clFile::WriteU32(u32 value)
{
    u8 bytes[4];
    PutU32(bytes, value);
    return WriteData(bytes, sizeof bytes);
}

bool clFile::ReadDouble(double& value)
{
    double read;
    if (!ReadData(&read, sizeof read))
        return false;
    value = read;
    return true;
}

bool clFile::WriteDouble(double value)
{
    // The bytes go out as they lie in memory, without the reordering of PutU32, and ReadDouble
    // takes them back the same way.
    return WriteData(&value, sizeof value);
}
