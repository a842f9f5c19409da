// The running program's hold on a lock file: an advisory lock on the whole file, which the
// system lets go of when the process ends, however it ends. What the file holds says nothing:
// a file left behind by a program that died, whatever its bytes, is free to take.
#pragma once

#include <QString>

namespace platform {

enum class LockTake {
    Taken,
    HeldElsewhere, // another live process holds the lock
    Unavailable, // the file can be neither made nor opened
};

class RunningLock {
public:
    RunningLock() = default;
    ~RunningLock();
    RunningLock(const RunningLock&) = delete;
    RunningLock& operator=(const RunningLock&) = delete;

    // Makes the file when it is missing and takes the lock without waiting. A file that can
    // only be read (its folder read-only) still locks, but is not Writable, nor is one whose
    // disk is full. Anything but a file at the path (a link, a FIFO, a folder, a socket, a
    // device) is never opened through and is Unavailable, with NotAFile naming it. Taking again
    // first lets go of the lock held.
    LockTake Take(const QString& path);
    void Release();
    bool Held() const { return fFile >= 0; }
    bool Writable() const { return fWritable; }
    // The error number of the write that failed when the lock is not Writable, or was not taken.
    int WriteError() const { return fWriteError; }
    // What stood at the path of the last Take when it was not a file: "a link", "a FIFO",
    // "a folder"...; empty otherwise. The folder it is in may well be writable.
    const QString& NotAFile() const { return fNotAFile; }

private:
    int fFile = -1;
    bool fWritable = false;
    int fWriteError = 0;
    QString fNotAFile;
};

} // namespace platform
