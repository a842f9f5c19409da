// The application object: its Main is the program's real entry.
#pragma once

#include <functional>
#include <memory>

class QCoreApplication;

class clApplication {
public:
    // Makes the platform's application object over the arguments.
    using MakeApplication = std::function<std::unique_ptr<QCoreApplication>(int& argc, char** argv)>;

    // -1 without an argument vector (or with only an empty program name, which is what Linux
    // passes for an empty vector); 2 for an option the program does not know; 1 when the settings cannot be loaded; the event loop's
    // result; -3 for a clException or a std::exception that escapes, -2 for anything else.
    int Main(int argc, char** argv);
    // The same with another application object (tests make their own, or fail to).
    int Main(int argc, char** argv, const MakeApplication& make);

    // Names the program, makes the resources folder the working folder and loads the settings.
    bool Startup(const char* argv0);
    // Saves the settings.
    void Shutdown();
};

extern clApplication gApplication;
