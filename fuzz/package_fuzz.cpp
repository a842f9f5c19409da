// Reads bytes as a package file: opens it, counts and finds the chunks of every id a tile set
// or symbol file uses, and reads their numbers and blocks.
#include "library/core/clChunk.h"
#include "library/core/clMemory.h"
#include "library/core/clPackage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// One scratch file for the whole run, rewritten for every input and removed at exit.
class ScratchFile {
public:
    ScratchFile()
    {
        char name[] = "/tmp/package_fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::close(fd);
        fPath = name;
    }
    ~ScratchFile() { ::unlink(fPath.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return fPath; }

private:
    std::string fPath;
};

const std::string& ScratchPath()
{
    static const ScratchFile scratch;
    return scratch.Path();
}

bool WriteScratch(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && ok;
}

void WalkChunks(clChunk& reader, u32 id, size_t fileSize)
{
    const u32 count = reader.Count(id);
    if (count > fileSize / 8)
        __builtin_trap(); // every chunk takes at least its 8-byte header
    for (u32 index = 0; index < count && index < 16; ++index) {
        if (!reader.Find(id, i32(index)))
            __builtin_trap(); // Count and Find disagree
        if (reader.remaining > fileSize)
            __builtin_trap();
        u32 word = 0;
        i64 wide = 0;
        if (index % 2 == 0 && reader.ReadU32(word))
            reader.ReadLong(wide);
        std::unique_ptr<clMemory> block(reader.ReadBlock());
        if (block && block->size > fileSize)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20) || !WriteScratch(data, size))
        return 0;
    clChunk reader;
    if (!reader.Open(ScratchPath().c_str()))
        return 0;
    const char* const ids[] = { "VERS", "TYPE", "DESC", "LEVL", "TILE", "SYMB" };
    for (const char* code : ids)
        WalkChunks(reader, ChunkId(*reinterpret_cast<const char(*)[5]>(code)), size);
    // The first chunk's own id, whatever it is, so that odd ids are walked too.
    if (size >= 12) {
        const u32 first = u32(data[8]) | u32(data[9]) << 8 | u32(data[10]) << 16 | u32(data[11]) << 24;
        WalkChunks(reader, first, size);
    }
    return 0;
}
