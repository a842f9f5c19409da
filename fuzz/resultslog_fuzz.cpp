// Reads arbitrary bytes as a results log and as a climb log, and every line as a result line.
#include "framework/clResult.h"
#include "framework/clResultsLog.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Resolves the name with the same "Fuzz" that the log readers get, so they look in the folder
// written here. Mode "wb" replaces the previous input's file.
void WriteFile(const std::string& name, const uint8_t* data, size_t size)
{
    char path[1024];
    clDataFile::ResolvePath(path, sizeof path, name.c_str(), "Fuzz");
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static runs this once per process, before the first path is resolved; later
    // inputs reuse the folders.
    static const bool ready = [] {
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders("Fuzz");
        return true;
    }();
    (void)ready;

    const std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        // The line keeps its newline: "ab\ncd" gives "ab\n", then "cd" without one, so both
        // endings reach the parser.
        const std::string line
            = text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        clResult result;
        // Only a line that parsed is formatted, so FormatLine works on a filled result.
        if (result.ParseLine(line.c_str(), 0)) {
            char again[kResultLineSize];
            result.FormatLine(again, sizeof again);
        }
        start = end == std::string::npos ? text.size() : end + 1;
    }

    std::vector<clResult> results;
    WriteFile("fuzz.log", data, size);
    ReadResultsLog("fuzz", "Fuzz", &results);
    WriteFile("fuzz.climb", data, size);
    ReadClimbLog("fuzz", "Fuzz", &results);
    return 0;
}
