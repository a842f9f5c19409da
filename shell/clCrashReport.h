// The last line of defence: fatal errors, escaped exceptions and fatal signals are appended as
// records with a call stack to the error log "vozk.error", and the player is told (outside
// signal handlers) that the program will exit. Ending the process is the caller's part.
#pragma once

#include <cstddef>
#include <exception>

class clException;

// An exception as the report sees it: two constant texts, so that a signal handler can make
// one without allocating.
struct clExceptionReport {
    const char* name;
    const char* reason;
};

// "<data folder>/vozk.error"; rebuilt by InstallCrashHandlers.
extern char gErrorLogPath[1024];

// Builds the error-log path (creating its folder) and installs SignalHandler for the fatal
// signals. Escaped exceptions of event handlers are caught by TilvoraApplication::notify.
void InstallCrashHandlers();

// For the program's exception class (with it) and for anything unknown (null).
void ReportFatalError(const clException* e);
// For platform exceptions; null when nothing is known of it.
void ReportException(const clExceptionReport* e);
void ReportException(const std::exception& e);

// Logs the signal as a "SignalException" record and ends the process with -3. Shows no alert:
// nothing in a handler may allocate or run an event loop.
[[noreturn]] void SignalHandler(int signal);

// Inside a catch block: reports the exception being handled and answers the exit status,
// -3 for a clException or a std::exception, -2 for anything else.
int ReportEscapedException();

void LogError(const void* detail);
void LogException(const clExceptionReport* e);

// The alert "An unexpected error has occurred." with the text and the support paragraph.
void ShowFatalAlert(const char* text);
// Writes "[unknown]" and a line end.
void DescribeError(char* buffer, std::size_t length);
