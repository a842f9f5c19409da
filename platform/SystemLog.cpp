/*
 * Joins prefix, text and line end before writing, so an entry goes out whole; null logs the prefix
 * alone.
 */
#include "platform/SystemLog.h"

#include <QByteArray>

#include <cstdio>

namespace platform {

void SystemLog(const char* line)
{
    QByteArray entry("tilvora: ");
    entry.append(line != nullptr ? line : "");
    entry.append('\n');
    std::fwrite(entry.constData(), 1, std::size_t(entry.size()), stderr);
    std::fflush(stderr);
}

} // namespace platform
