// Opening the program's files without ever waiting on one. A FIFO at a file's place holds an
// open(2) until someone writes (or, to write, reads) at the other end, and a device never ends:
// every file the program reads or appends to comes through here and is refused unless it is a
// regular file (or a link to one), and the refusal can name what stands there.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

namespace platform {

// open(2) that never waits: opened with O_NONBLOCK, checked with fstat, and only then given
// back blocking. Something that is not a regular file is closed again with errno EINVAL (a FIFO
// without a reader, which refuses a writer with ENXIO, included). O_CLOEXEC and O_NOCTTY are
// added to flags; mode is for O_CREAT.
int OpenRegularFile(const char* path, int flags, unsigned mode = 0);

// What stands at the path when it is not a regular file, in the words of a message: "a FIFO",
// "a folder", "a socket", "a device", or "a link to a FIFO" and the like. Empty for a regular
// file, a link to one, a dangling link and nothing at all.
std::string WhatStandsAt(const char* path);
QString WhatStandsAt(const QString& path);

// The whole of a regular file, for a reader that hands the bytes on to a decoder that would
// open the path itself (an image, a page) and wait on a FIFO. False with nothing read when the
// file cannot be opened as above, or (errno EFBIG) when it is larger than limit.
bool ReadRegularFile(const QString& path, QByteArray* bytes, qint64 limit = qint64(1) << 30);

// The picture of a regular file, decoded from its bytes; a null picture otherwise.
QImage ReadRegularImage(const QString& path);

// After a refused open: when something that is not a file stands at the path, the system log
// says so ("the tile set “…” is a FIFO, not a file: it is left out") and the answer is true.
bool LogNotAFile(const char* what, const char* path);

} // namespace platform
