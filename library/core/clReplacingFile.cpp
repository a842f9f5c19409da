#include "library/core/clReplacingFile.h"

#include <unistd.h>

#include <cerrno>

#include <cstdio>

clReplacingFile::clReplacingFile(const char* path)
{
    if (path == nullptr)
        return;
    fFinal = path;
    fTemporary = fFinal + ".new";
    // A stale side file, or a link planted under its name, goes first; the new one is made only
    // where nothing stands, so the writes can never land in a file somewhere else.
    ::unlink(fTemporary.c_str());
    if (fFile.CreateNew(fTemporary.c_str()))
        fFile.WriteBehind();
}

clReplacingFile::~clReplacingFile()
{
    // The error of the failed save stays for the caller to tell, whatever the clean-up meets.
    const int error = errno;
    fFile.Close();
    if (!fCommitted && !fTemporary.empty())
        ::unlink(fTemporary.c_str());
    errno = error;
}

bool clReplacingFile::Write(const void* data, u64 length)
{
    constexpr u64 kPiece = 1u << 30;
    const char* bytes = static_cast<const char*>(data);
    while (length > 0) {
        const u64 piece = length < kPiece ? length : kPiece;
        if (!fFile.WriteData(bytes, u32(piece)))
            return false;
        bytes += piece;
        length -= piece;
    }
    return true;
}

bool clReplacingFile::Commit(bool written)
{
    if (!written)
        fFile.Discard();
    bool ok = written && fFile.IsOpen() && fFile.Flush() && ::fsync(fFile.fd) == 0;
    if (fFile.IsOpen()) {
        ok = ::close(fFile.fd) == 0 && ok;
        fFile.fd = -1;
    }
    fCommitted = ok && std::rename(fTemporary.c_str(), fFinal.c_str()) == 0;
    return fCommitted;
}
