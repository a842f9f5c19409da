// The message a second start sends the running program: the files it was given. The bytes come
// from another process, so the reader trusts nothing in them.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

inline constexpr qsizetype kOpenMessageLimit = 256 * 1024;
inline constexpr qsizetype kOpenMessagePaths = 256;
inline constexpr qsizetype kOpenMessagePathLength = 4096;

// "TVOPEN1" and a NUL, then each absolute path in UTF-8 followed by a NUL.
QByteArray EncodeOpenMessage(const QStringList& paths);
// The paths, or nothing for a message that is not whole and well-formed: wrong start, over the
// limits, a path that is empty, relative or not valid UTF-8, an unterminated last path.
std::optional<QStringList> DecodeOpenMessage(const QByteArray& message);
