#include "library/core/clProgramInfo.h"

#include "platform/Folders.h"
#include "platform/Utf8.h"

#include <QFile>

#include <cstring>

#include <unistd.h>

clProgramInfo gProgramInfo;

namespace {

// Bounded copy that always terminates and never leaves half a character.
void CopyBounded(char* target, std::size_t size, const char* text)
{
    const std::size_t count = platform::Utf8PrefixLength(text, std::strlen(text), size - 1);
    std::memcpy(target, text, count);
    target[count] = '\0';
}

// Paths are bytes: cut by bytes, not by characters.
void CopyPath(char* target, std::size_t size, const char* text)
{
    std::size_t count = std::strlen(text);
    if (count > size - 1)
        count = size - 1;
    std::memcpy(target, text, count);
    target[count] = '\0';
}

void CutAtLastSlash(char* text)
{
    if (char* slash = std::strrchr(text, '/'))
        *slash = '\0';
}

} // namespace

clProgramInfo::clProgramInfo()
{
    SetName("Pallix game library");
}

void clProgramInfo::SetName(const char* name)
{
    if (name != nullptr)
        CopyBounded(fName, sizeof fName, name);
}

void clProgramInfo::ResourcesFromStartPath(const char* argv0, char* buffer, std::size_t length)
{
    if (buffer == nullptr || length == 0)
        return;
    CopyPath(buffer, length, argv0 != nullptr ? argv0 : "");
    CutAtLastSlash(buffer);
    CutAtLastSlash(buffer);
    const std::size_t used = std::strlen(buffer);
    CopyPath(buffer + used, length - used, "/share/tilvora");
}

void clProgramInfo::SetPath(const char* argv0)
{
    if (argv0 == nullptr)
        return;
    CopyPath(fPath, sizeof fPath, argv0);

    // argv[0] can name anything, so the guess from it comes first and the folder of the
    // real executable (/proc/self/exe) has the last word. Failures leave the folder as it was.
    char guess[kPathSize];
    ResourcesFromStartPath(argv0, guess, sizeof guess);
    if (::chdir(guess) != 0) {
        // keeps the previous working folder
    }
    const QString resources = platform::ResourcesFolder();
    if (!resources.isEmpty() && ::chdir(QFile::encodeName(resources).constData()) != 0) {
        // keeps the guess
    }
}

bool clProgramInfo::GetPath(char* buffer, u32 length) const
{
    if (buffer == nullptr || length == 0)
        return false;
    CopyPath(buffer, length, fPath);
    return true;
}
