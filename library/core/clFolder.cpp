/*
 * Remembers the working folder at construction and returns to it in the destructor, while
 * Initialize enters another one in between.
 */
#include "library/core/clFolder.h"

#include "library/core/clException.h"

#include <sys/stat.h>
#include <unistd.h>

clFolder::clFolder()
{
    if (::getcwd(saved, sizeof saved) == nullptr)
        saved[0] = '\0';
}

clFolder::clFolder(const char* path)
    : clFolder()
{
    // The delegated constructor has already finished, so the destructor still runs after this
    // throw.
    if (path == nullptr || !Initialize(path))
        throw clException("clFolder::Initialize");
}

clFolder::~clFolder()
{
    if (saved[0] != '\0')
        ChangeTo(saved);
}

bool clFolder::Initialize(const char* path)
{
    if (path == nullptr)
        return false;
    if (path[0] == '\0' || ChangeTo(path))
        return true;
    return Create(path) && ChangeTo(path);
}

bool clFolder::ChangeTo(const char* path)
{
    return path != nullptr && ::chdir(path) == 0;
}

bool clFolder::Create(const char* path)
{
    return path != nullptr && ::mkdir(path, 0777) == 0;
}
