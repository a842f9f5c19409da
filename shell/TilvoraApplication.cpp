#include "shell/TilvoraApplication.h"

#include "shell/clCrashReport.h"

#include <cstdio>
#include <cstdlib>

TilvoraApplication::TilvoraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TilvoraApplication::notify(QObject* receiver, QEvent* event)
{
    return Deliver([&] { return QApplication::notify(receiver, event); });
}

bool TilvoraApplication::Deliver(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        // The state the handler left is unknown: no destructors, no saving, just the exit.
        const int code = ReportEscapedException();
        std::fflush(nullptr);
        std::_Exit(code);
    }
}
