#include "platform/Memory.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib> // defines __GLIBC__ on the C library that has malloc_trim

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr int kSettleMilliseconds = 500;

} // namespace

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnFreedMemorySoon()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(kSettleMilliseconds, QCoreApplication::instance(), [] { ReturnFreedMemory(); });
}

} // namespace platform
