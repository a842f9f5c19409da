// clApplication::Main: crash handlers, program identity, then the event loop inside the
// handler of everything that escapes.
#include "library/core/clApplication.h"

#include "library/core/clProgramInfo.h"
#include "platform/TerminationSignals.h"
#include "shell/TilvoraApplication.h"
#include "shell/clRunHooks.h"
#include "shell/clCrashReport.h"
#include "shell/clSettings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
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
                          "  -h, --help    show this text and end\n"
                          "  --            every argument after it is a FILE\n";

// The toolkit's own options, which it takes off the arguments itself; the second column says
// whether the next argument is the option's value.
constexpr struct {
    const char* name;
    bool value;
} kToolkitOptions[] = {
    { "platform", true }, { "platformpluginpath", true }, { "platformtheme", true }, { "plugin", true },
    { "display", true }, { "style", true }, { "stylesheet", true }, { "session", true },
    { "qwindowgeometry", true }, { "qwindowicon", true }, { "qwindowtitle", true }, { "geometry", true },
    { "name", true }, { "title", true }, { "reverse", false }, { "widgetcount", false }, { "sync", false },
    { "nograb", false }, { "dograb", false },
};

enum class Asked { Run, Help, Unknown };

// What the arguments ask for, read before anything else so that it also answers without a
// display. The first option the program does not know is left in unknown.
Asked ReadOptions(int argc, char** argv, const char** unknown)
{
    Asked asked = Asked::Run;
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char* argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        if (argument[0] != '-')
            continue;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            asked = Asked::Help;
            continue;
        }
        // The toolkit reads its options with one dash or two.
        const char* bare = argument + (argument[1] == '-' ? 2 : 1);
        const auto* toolkit = std::find_if(std::begin(kToolkitOptions), std::end(kToolkitOptions),
            [bare](const auto& option) { return std::strcmp(option.name, bare) == 0; });
        if (toolkit == std::end(kToolkitOptions)) {
            *unknown = argument;
            return Asked::Unknown;
        }
        if (toolkit->value)
            ++i;
    }
    return asked;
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
    const char* unknown = nullptr;
    switch (ReadOptions(argc, argv, &unknown)) {
    case Asked::Help:
        std::fputs(kUsage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case Asked::Unknown:
        // Refused before any hand-over: a running program would take it for a file.
        std::fprintf(stderr, "tilvora: unknown option \u201c%s\u201d\n\n%s", unknown, kUsage);
        return 2;
    case Asked::Run:
        break;
    }
    // Declared outside the handler: the application outlives it, so its alert can be shown.
    std::unique_ptr<QCoreApplication> application;
    try {
        InstallCrashHandlers();
        application = make(argc, argv);
        // A log-out during the start ends it as a log-out does later, whatever window is up.
        platform::HoldTerminationSignals();
        if (RunHooks().handOver) {
            if (const std::optional<int> ended = RunHooks().handOver())
                return *ended;
        }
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
