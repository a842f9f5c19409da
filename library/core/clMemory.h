// An owned heap block: how file contents, chunk data and pixels travel through the program.
#pragma once

#include "library/core/clTypes.h"

class clMemory {
public:
    clMemory() = default;
    // Throws clException("clMemory::Allocate") for size 0 or when the heap refuses.
    explicit clMemory(u32 size);
    ~clMemory();
    clMemory(const clMemory&) = delete;
    clMemory& operator=(const clMemory&) = delete;

    void Free();
    // Size 0 answers none and keeps the old block; otherwise the old block goes first, so a
    // refusal leaves the block empty.
    void* Allocate(u32 size);
    // Copies at most size bytes; true only when all length bytes fitted.
    bool Copy(const void* source, u32 length);

    // Callers read and write these directly; data comes from malloc and is freed here.
    void* data = nullptr;
    u32 size = 0;
};
