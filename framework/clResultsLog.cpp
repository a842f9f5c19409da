// Writing and reading results logs.
#include "framework/clResultsLog.h"

#include "framework/clSavedGame.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string PathOf(const std::string& name, const char* player)
{
    char path[1024] = {};
    clDataFile::ResolvePath(path, sizeof path, name.c_str(), player);
    // A name that did not fit stays bare: it must not reach a file of the working folder.
    return std::strchr(path, '/') ? std::string(path) : std::string();
}

File AppendTo(int fd)
{
    if (fd < 0)
        return nullptr;
    File file(::fdopen(fd, "a"));
    if (!file)
        ::close(fd);
    return file;
}

// Opens for appending, creating the file (mode 0600) with its header line when missing. A link
// under the log's name is never followed, dangling or not: the log stays in the player's folder.
// Nor is anything but a file written into: a FIFO would hold the writer until someone reads.
// *refused tells a refusal for one of those reasons from any other.
File OpenForAppend(const std::string& path, bool* created, clLogWrite* refused)
{
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW;
    *refused = clLogWrite::kFailed;
    const int fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    *created = fd >= 0;
    if (*created) {
        File file = AppendTo(fd);
        if (!file || std::fprintf(file.get(), "%s\n", kResultsLogHeader) < 0)
            return nullptr;
        return file;
    }
    if (errno != EEXIST)
        return nullptr;
    // A dangling link is there for O_EXCL, and O_NOFOLLOW refuses every link with ELOOP.
    File file = AppendTo(platform::OpenRegularFile(path.c_str(), kFlags));
    if (!file && errno == ELOOP)
        *refused = clLogWrite::kRefusedLink;
    else if (!file && !platform::WhatStandsAt(path.c_str()).empty())
        *refused = clLogWrite::kRefusedNotAFile;
    return file;
}

// For reading; a log that is not a file is left where it stands, never removed as damaged.
File OpenForReading(const std::string& path, clLogRead* refused)
{
    *refused = clLogRead::kMissing;
    File file;
    const int fd = platform::OpenRegularFile(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        file.reset(::fdopen(fd, "r"));
        if (!file)
            ::close(fd);
    } else if (errno == EINVAL) {
        *refused = clLogRead::kNotAFile;
    }
    return file;
}

// One line of at most 255 characters with its newline; a longer line is read to its end and
// handed back damaged (empty), so that it is skipped like any other bad line.
bool ReadLine(std::FILE* file, char (&line)[kResultLineSize])
{
    if (!std::fgets(line, sizeof line, file))
        return false;
    const size_t length = std::strlen(line);
    if (length == sizeof line - 1 && line[length - 1] != '\n') {
        int ch;
        while ((ch = std::fgetc(file)) != EOF && ch != '\n') { }
        line[0] = 0;
    }
    return true;
}

bool HeaderMatches(std::FILE* file)
{
    char line[kResultLineSize];
    return ReadLine(file, line) && std::strncmp(line, kResultsLogHeader, std::strlen(kResultsLogHeader)) == 0;
}

} // namespace

std::string ResultsLogName(const char* key, bool climb)
{
    return SafeFileName(std::string(key ? key : "")) + (climb ? ".climb" : ".log");
}

std::string ResultsLogPath(const char* key, const char* player, bool climb)
{
    return player && *player ? PathOf(ResultsLogName(key, climb), player) : std::string();
}

clLogWrite AppendResultToLog(const char* key, const char* player, bool climb, const clResult& result)
{
    if (!key || !*key || !player || !*player)
        return clLogWrite::kFailed;
    clDataFile::CreateFolders(player);
    const std::string path = ResultsLogPath(key, player, climb);
    bool created = false;
    clLogWrite refused = clLogWrite::kFailed;
    File file = OpenForAppend(path, &created, &refused);
    if (!file) {
        if (created)
            ::unlink(path.c_str());
        return refused;
    }
    struct stat before { };
    const bool sized = ::fstat(::fileno(file.get()), &before) == 0;
    char line[kResultLineSize];
    result.FormatLine(line, sizeof line);
    if (std::fprintf(file.get(), "%s\n", line) > 0 && std::fflush(file.get()) == 0)
        return std::fclose(file.release()) == 0 ? clLogWrite::kWritten : clLogWrite::kFailed;
    // A full disk takes part of a line, or nothing: a log of our own making goes, an older one
    // is cut back to its last whole line, so the next result does not land on a broken one.
    if (created)
        ::unlink(path.c_str());
    else if (sized)
        (void)::ftruncate(::fileno(file.get()), before.st_size);
    return clLogWrite::kFailed;
}

clLogRead ReadResultsLog(const char* key, const char* player, std::vector<clResult>* results)
{
    if (results)
        results->clear();
    if (!key || !*key || !player || !*player || !results)
        return clLogRead::kMissing;
    const std::string path = PathOf(ResultsLogName(key, false), player);
    clLogRead refused = clLogRead::kMissing;
    File file = OpenForReading(path, &refused);
    if (!file)
        return refused;
    if (!HeaderMatches(file.get())) {
        file.reset();
        ::unlink(path.c_str());
        return clLogRead::kReset;
    }
    char line[kResultLineSize];
    while (ReadLine(file.get(), line)) {
        clResult result;
        if (result.ParseLine(line, 0))
            results->push_back(result);
    }
    return clLogRead::kRead;
}

clLogRead ReadClimbLog(const char* key, const char* player, std::vector<clResult>* results)
{
    if (results)
        results->clear();
    if (!key || !*key || !player || !*player || !results)
        return clLogRead::kMissing;
    const std::string path = PathOf(ResultsLogName(key, true), player);
    clLogRead refused = clLogRead::kMissing;
    File file = OpenForReading(path, &refused);
    if (!file)
        return refused;
    bool broken = !HeaderMatches(file.get());
    char line[kResultLineSize];
    while (!broken && ReadLine(file.get(), line)) {
        clResult result;
        result.climb = true;
        if (result.ParseLine(line, u32(results->size() + 1)))
            results->push_back(result);
        else
            broken = true;
    }
    if (!broken)
        return clLogRead::kRead;
    file.reset();
    ::unlink(path.c_str());
    ::unlink(PathOf(AutosaveFileName(key, true), player).c_str());
    return clLogRead::kReset;
}
