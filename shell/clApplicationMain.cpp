// clApplication::Main: crash handlers, program identity, then the event loop inside the
// handler of everything that escapes.
#include "library/core/clApplication.h"

#include "library/core/clProgramInfo.h"
#include "shell/TilvoraApplication.h"
#include "shell/clCrashReport.h"

namespace {

int RunEventLoop(int& argc, char** argv)
{
    TilvoraApplication application(argc, argv);
    return application.exec();
}

} // namespace

int clApplication::Main(int argc, char** argv)
{
    return Main(argc, argv, RunEventLoop);
}

int clApplication::Main(int argc, char** argv, const EventLoop& loop)
{
    // Linux hands a program started with an empty vector the one argument "" instead.
    if (argc < 1 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0')
        return -1;
    try {
        InstallCrashHandlers();
        if (!Startup(argv[0]))
            return 1;
        const int result = loop(argc, argv);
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
    // clSettings::Load goes here: it creates the data folder, reads the global keys and the
    // current player's, and asks for a player's name when there is none; its false is ours.
    return true;
}

void clApplication::Shutdown()
{
    // clSettings::Save goes here.
}
