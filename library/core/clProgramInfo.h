// The identity of the running program: its name, the path it was started under, and the
// library version. SetPath also makes the resources folder the working folder.
#pragma once

#include "library/core/clTypes.h"

#include <cstddef>

class clProgramInfo {
public:
    static constexpr std::size_t kNameSize = 256;
    static constexpr std::size_t kPathSize = 1024;

    // The library banner until the entry names the product.
    clProgramInfo();

    // At most 255 bytes, cut at a character boundary; null is ignored.
    void SetName(const char* name);
    // Stores argv0 and changes the working folder to the resources folder; null is ignored.
    void SetPath(const char* argv0);
    // False, with nothing written, for a null buffer or a length of 0.
    bool GetPath(char* buffer, u32 length) const;

    const char* GetName() const { return fName; }

    // The resources folder guessed from the start path: the path cut at its last "/" twice
    // (<prefix>/bin/tilvora gives <prefix>) with "/share/tilvora" appended, bounded to
    // length - 1 bytes. Only a fallback: the executable's real folder decides.
    static void ResourcesFromStartPath(const char* argv0, char* buffer, std::size_t length);

private:
    char fName[kNameSize] = {};
    char fPath[kPathSize] = {};
};

extern clProgramInfo gProgramInfo;

// The version of the core library.
constexpr u32 GetLibraryVersion()
{
    return 605;
}
