/*
 * Fills an Error from a bare code; status 5 reads "(status 5)" in the text, and failureReason
 * stays empty.
 */
#include "platform/Error.h"

#include <cstring>

namespace platform {

Error Error::FromStatus(int code)
{
    return Error { QStringLiteral("status"), code,
        QStringLiteral("The operation could not be completed (status %1).").arg(code), QString() };
}

Error Error::FromErrno(int code)
{
    return Error { QStringLiteral("errno"), code, QString::fromLocal8Bit(std::strerror(code)), QString() };
}

} // namespace platform
