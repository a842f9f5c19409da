// Builds a game's statistics from arbitrary bytes as its results log and its climb log, then
// makes the statistics texts and the results tables of every history.
#include "framework/clRecordSettings.h"
#include "framework/clStatistics.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "library/ui/clArrayModel.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

class NullTable : public clResultTable {
public:
    void Clear() override { }
    void SetColumnWidth(const char*, i32) override { }
    void RemoveColumn(const char*) override { }
    void AddResult(const clResult&) override { }
};

void WriteFile(const char* name, const uint8_t* data, size_t size)
{
    char path[1024];
    clDataFile::ResolvePath(path, sizeof path, name, "Fuzz");
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        SetDataFolder("Tilvora");
        clDataFile::CreateFolders("Fuzz");
        SetRecordSettingsSource([] {
            clRecordSettings settings;
            settings.player = "Fuzz";
            settings.climbMode = true;
            return settings;
        });
        return true;
    }();
    (void)ready;

    // The same bytes as both logs: climb lines that happen to be in sequence reach the climb
    // history, everything else tests the resets.
    WriteFile("stats.log", data, size);
    WriteFile("stats.climb", data, size);
    auto statistics = std::make_unique<clStatistics>();
    statistics->Load("stats", "Fuzzed Game", false);
    NullTable table;
    clArrayModel controller;
    for (u32 mode = 0; mode < clStatistics::kModeCount; ++mode) {
        const std::string text = statistics->StatisticsText(mode);
        statistics->FillResultList(table, &controller, mode, true);
        if (text.empty())
            __builtin_trap();
    }
    return 0;
}
