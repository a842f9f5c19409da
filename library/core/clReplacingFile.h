// A file written in full beside its final name and renamed over the old one only when every
// write succeeded, so a failed or interrupted save never destroys the previous file.
#pragma once

#include "library/core/clFile.h"

#include <string>

class clReplacingFile {
public:
    // Creates "<path>.new" (mode 0600) afresh, after removing whatever had that name; writes are
    // gathered in blocks. IsOpen tells whether that worked.
    explicit clReplacingFile(const char* path);
    // Removes the new file unless it was committed.
    ~clReplacingFile();
    clReplacingFile(const clReplacingFile&) = delete;
    clReplacingFile& operator=(const clReplacingFile&) = delete;

    bool IsOpen() const { return fFile.IsOpen(); }
    clFile& File() { return fFile; }
    // Writes any length, in pieces that clFile takes; length 0 writes nothing and succeeds.
    bool Write(const void* data, u64 length);
    // Flushes to disk, closes and renames over the final name. False, with the new file
    // removed and the old one untouched, when any step fails or a write failed before.
    bool Commit(bool written = true);

private:
    std::string fFinal;
    std::string fTemporary;
    clFile fFile;
    bool fCommitted = false;
};
