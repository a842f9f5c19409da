#include "library/core/clReplacingFile.h"

#include <unistd.h>

#include <cstdio>

clReplacingFile::clReplacingFile(const char* path)
{
    if (path == nullptr)
        return;
    fFinal = path;
    fTemporary = fFinal + ".new";
    fFile.Create(fTemporary.c_str());
}

clReplacingFile::~clReplacingFile()
{
    fFile.Close();
    if (!fCommitted && !fTemporary.empty())
        ::unlink(fTemporary.c_str());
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
    bool ok = written && fFile.IsOpen() && ::fsync(fFile.fd) == 0;
    if (fFile.IsOpen()) {
        ok = ::close(fFile.fd) == 0 && ok;
        fFile.fd = -1;
    }
    fCommitted = ok && std::rename(fTemporary.c_str(), fFinal.c_str()) == 0;
    return fCommitted;
}
