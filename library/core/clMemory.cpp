/*
 * Keeps one malloc block and its byte count in step: Allocate and Free change data and size
 * together, so a null data has size 0 after either.
 */
#include "library/core/clMemory.h"

#include "library/core/clException.h"

#include <cstdlib>
#include <cstring>

clMemory::clMemory(u32 size)
{
    if (Allocate(size) == nullptr)
        throw clException("clMemory::Allocate");
}

clMemory::~clMemory()
{
    Free();
}

void clMemory::Free()
{
    std::free(data);
    data = nullptr;
    size = 0;
}

void* clMemory::Allocate(u32 newSize)
{
    if (newSize == 0)
        return nullptr;
    Free();
    data = std::malloc(newSize);
    if (data != nullptr)
        size = newSize;
    return data;
}

bool clMemory::Copy(const void* source, u32 length)
{
    if (source == nullptr || length == 0 || data == nullptr || size == 0)
        return false;
    // A longer source is cut: 10 bytes into a block of 8 copy 8 and answer false.
    const u32 count = length <= size ? length : size;
    std::memcpy(data, source, count);
    return count == length;
}
