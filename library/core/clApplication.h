// The application object: its Main is the program's real entry.
#pragma once

#include <functional>

class clApplication {
public:
    // Runs the platform event loop over the arguments and answers its result.
    using EventLoop = std::function<int(int& argc, char** argv)>;

    // -1 without an argument vector (or with only an empty program name, which is what Linux
    // passes for an empty vector); 1 when the settings cannot be loaded; the event loop's
    // result; -3 for a clException or a std::exception that escapes, -2 for anything else.
    int Main(int argc, char** argv);
    // The same around another event loop (tests run their own).
    int Main(int argc, char** argv, const EventLoop& loop);

    // Names the program, makes the resources folder the working folder and loads the settings.
    bool Startup(const char* argv0);
    // Saves the settings.
    void Shutdown();
};

extern clApplication gApplication;
