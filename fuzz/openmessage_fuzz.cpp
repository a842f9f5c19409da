// Reads arbitrary bytes as the message a second start sends the running program.
#include "shell/clOpenMessage.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QStringList> paths = DecodeOpenMessage(message);
    if (!paths)
        return 0;
    // What is read is within the limits, every path absolute, and it is the message exactly.
    if (paths->size() > kOpenMessagePaths || EncodeOpenMessage(*paths) != message)
        __builtin_trap();
    for (const QString& path : *paths) {
        if (!path.startsWith(QLatin1Char('/')) || path.toUtf8().size() > kOpenMessagePathLength)
            __builtin_trap();
    }
    return 0;
}
