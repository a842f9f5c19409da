// A file over a POSIX descriptor: exact reads and writes, positioning, whole-file reading and
// little-endian numbers. clDataFile and clPackage derive from it.
#pragma once

#include "library/core/clTypes.h"

#include <QString>

#include <memory>

class clMemory;

class clFile {
public:
    clFile() = default;
    virtual ~clFile();
    clFile(const clFile&) = delete;
    clFile& operator=(const clFile&) = delete;

    // A null path answers false and leaves an open file open; otherwise any open file is
    // closed first and the path is opened read-only.
    virtual bool Open(const char* path);
    // The UTF-8 text of path through the virtual Open above, so a subclass's Open is reached.
    virtual bool Open(const QString& path);
    // Read-only, and only a regular file: a FIFO or a device would block the reader or never end.
    // Refused with errno EINVAL when the path is something else (a folder, a FIFO, a device).
    bool OpenRegular(const char* path);
    // Read and write, created with mode 0600 when missing, truncated to length 0.
    virtual bool Create(const char* path);
    virtual bool Create(const QString& path);
    void Close();
    bool IsOpen() const { return fd >= 0; }

    // Exactly length bytes or false; false for a null buffer, length 0 or a closed file.
    bool ReadData(void* buffer, u32 length);
    bool WriteData(const void* buffer, u32 length);

    void Seek(u32 offset);
    void Skip(i32 offset);
    void Skip(u32 offset);
    u32 Tell();
    // Moves to the end of the file and stays there.
    u32 GetSize();

    // The whole file followed by one zero byte (counted in size), read from offset 0; none for a
    // closed, empty or unreadable file. The caller owns the block.
    clMemory* Read();

    // The variable is written only when every byte came.
    bool ReadU32(u32& value);
    bool ReadU32ToLong(u64& value);
    bool WriteU32(u32 value);
    bool ReadDouble(double& value);
    bool WriteDouble(double value);

    // From now until the file is closed, small reads are served from a block read ahead, so that
    // many little numbers cost one system call per block. Seek, Skip, Tell, GetSize and writes
    // see the file as if nothing were read ahead.
    void ReadAhead();

    // Any negative value means closed.
    i32 fd = -1;

private:
    static constexpr u32 kAheadSize = 65536;
    // Puts the descriptor back where the reader stands and forgets the block.
    void DropAhead();
    bool ReadAheadData(u8* buffer, u32 length);
    bool ReadDirect(void* buffer, u32 length);

    std::unique_ptr<u8[]> fAhead;
    u32 fAheadSize = 0;
    u32 fAheadAt = 0;
};
