/*
 * Packs file paths into one byte message and unpacks it again. Decoding is all or nothing: one bad
 * path discards the whole list, while the bare start mark is valid and gives an empty list.
 */
#include "shell/clOpenMessage.h"

#include "platform/Utf8.h"

namespace {
const QByteArray kMagic("TVOPEN1", 8); // with its NUL
}

QByteArray EncodeOpenMessage(const QStringList& paths)
{
    QByteArray message = kMagic;
    for (const QString& path : paths) {
        message += path.toUtf8();
        message += '\0';
    }
    return message;
}

std::optional<QStringList> DecodeOpenMessage(const QByteArray& message)
{
    if (message.size() > kOpenMessageLimit || !message.startsWith(kMagic))
        return std::nullopt;
    QStringList paths;
    qsizetype at = kMagic.size();
    while (at < message.size()) {
        const qsizetype end = message.indexOf('\0', at);
        if (end < 0)
            return std::nullopt;
        // For the start mark followed by "/a" and a NUL, at is 8 and end is 10, so the length is 2
        // and the next path would start at 11.
        const qsizetype length = end - at;
        const char* path = message.constData() + at;
        if (length == 0 || length > kOpenMessagePathLength || path[0] != '/'
            || !platform::IsValidUtf8(path, std::size_t(length)) || paths.size() == kOpenMessagePaths)
            return std::nullopt;
        paths << QString::fromUtf8(path, length);
        at = end + 1;
    }
    return paths;
}
