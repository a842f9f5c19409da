// clApplication::Main: crash handlers, program identity, then the event loop inside the
// handler of everything that escapes.
#include "library/core/clApplication.h"

#include "library/core/clProgramInfo.h"
#include "platform/TerminationSignals.h"
#include "shell/TilvoraApplication.h"
#include "shell/clRunHooks.h"
#include "shell/clCrashReport.h"
#include "shell/clSettings.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] = "Usage: tilvora [FILE]...\n"
                          "Solitaire games played with the 144 tiles of a mahjong set.\n"
                          "\n"
                          "Each FILE opens once the game list is up, one after another:\n"
                          "  a saved game (.vozk, or .vozkc of climb mode) opens in its own game,\n"
                          "  a tile set (.tiles) is installed and taken into use.\n"
                          "When Tilvora is already running, the files go to it and this start ends.\n"
                          "\n"
                          "  -h, --help    show this text and end\n";

// Asked for before anything else, so that it also answers without a display.
bool WantsHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0))
            return true;
    }
    return false;
}

clRunHooks& Hooks()
{
    static clRunHooks hooks;
    return hooks;
}
} // namespace

void SetRunHooks(clRunHooks hooks)
{
    Hooks() = std::move(hooks);
}

const clRunHooks& RunHooks()
{
    return Hooks();
}

int clApplication::Main(int argc, char** argv)
{
    return Main(argc, argv, [](int& count, char** arguments) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<TilvoraApplication>(count, arguments);
    });
}

int clApplication::Main(int argc, char** argv, const MakeApplication& make)
{
    // Linux hands a program started with an empty vector the one argument "" instead.
    if (argc < 1 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0')
        return -1;
    if (WantsHelp(argc, argv)) {
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Declared outside the handler: the application outlives it, so its alert can be shown.
    std::unique_ptr<QCoreApplication> application;
    try {
        InstallCrashHandlers();
        application = make(argc, argv);
        // A log-out during the start ends it as a log-out does later, whatever window is up.
        platform::HoldTerminationSignals();
        if (RunHooks().handOver && RunHooks().handOver())
            return 0;
        if (!Startup(argv[0])) {
            if (!platform::TerminationSignalCame())
                return 1;
            Shutdown();
            return 0;
        }
        const int result = RunHooks().run ? RunHooks().run() : QCoreApplication::exec();
        Shutdown();
        return result;
    } catch (...) {
        return ReportEscapedException();
    }
}

bool clApplication::Startup(const char* argv0)
{
    gProgramInfo.SetName("Tilvora");
    gProgramInfo.SetPath(argv0);
    // Creates the data folder, reads the global keys and the current player's, and asks for a
    // player's name when there is none; its false is ours.
    return gSettings.Load();
}

void clApplication::Shutdown()
{
    gSettings.Save();
}
