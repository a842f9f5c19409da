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
    // closed first and the path is opened read-only, as OpenRegular does: every reader of the
    // program's files comes here, and none may wait on a FIFO.
    virtual bool Open(const char* path);
    // The UTF-8 text of path through the virtual Open above, so a subclass's Open is reached.
    virtual bool Open(const QString& path);
    // Read-only, and only a regular file (or a link to one): a FIFO or a device would block the
    // reader or never end. Refused with errno EINVAL when the path is something else (a folder,
    // a FIFO, a socket, a device): platform::WhatStandsAt names it.
    bool OpenRegular(const char* path);
    // Read and write, created with mode 0600 when missing, truncated to length 0. A link in the
    // path's last place is refused (errno ELOOP) rather than followed.
    virtual bool Create(const char* path);
    virtual bool Create(const QString& path);
    // A new file of mode 0600: refused when anything, a link included, already has the name.
    bool CreateNew(const char* path);
    // Writes what is held back first; any write that failed since is lost with it.
    void Close();
    // Closes without writing what still waits behind: the file is given up on.
    void Discard();
    bool IsOpen() const { return fd >= 0; }

    // Exactly length bytes or false; false for a null buffer, length 0 or a closed file.
    bool ReadData(void* buffer, u32 length);
    // Behind a WriteBehind, true may only mean "held back": Flush tells whether it reached the file.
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
    // From now until the file is closed, writes gather in a block that goes to the file when it is
    // full, before any read or positioning, and at Flush: a save of many little numbers costs one
    // system call per block, not one per number.
    void WriteBehind();
    // False when any write since WriteBehind failed, the one held back included.
    bool Flush();

    // Any negative value means closed.
    i32 fd = -1;

private:
    static constexpr u32 kAheadSize = 65536;
    // Puts the descriptor back where the reader stands and forgets the block.
    void DropAhead();
    bool ReadAheadData(u8* buffer, u32 length);
    bool ReadDirect(void* buffer, u32 length);
    bool WriteDirect(const void* buffer, u32 length);

    std::unique_ptr<u8[]> fAhead;
    u32 fAheadSize = 0;
    u32 fAheadAt = 0;
    static constexpr u32 kBehindSize = 65536;
    std::unique_ptr<u8[]> fBehind;
    u32 fBehindSize = 0;
    bool fBehindFailed = false;
};
