#include "library/core/clMemory.h"

#include "library/core/clException.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Below this a block keeps malloc's own placement: it mostly reuses pages already touched.
constexpr size_t kLargeBlock = size_t(8) << 20;

} // namespace

void* clAllocateBlock(size_t size)
{
    if (size < kLargeBlock)
        return std::malloc(size);
    const size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (!block)
        return std::malloc(size);
#ifdef MADV_HUGEPAGE
    // Only advice: a system without huge pages gives small ones as before.
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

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
    data = clAllocateBlock(newSize);
    if (data != nullptr)
        size = newSize;
    return data;
}

bool clMemory::Copy(const void* source, u32 length)
{
    if (source == nullptr || length == 0 || data == nullptr || size == 0)
        return false;
    const u32 count = length <= size ? length : size;
    std::memcpy(data, source, count);
    return count == length;
}
