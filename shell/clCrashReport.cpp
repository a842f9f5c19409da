/*
 * Turns a fatal error, an escaped exception or a fatal signal into a record in the error log and,
 * outside the signal handler, an alert. InstallCrashHandlers has to run first, because it fills
 * the log path and the time offset that later records use without working them out again. The
 * exception paths write their record before they show the alert. The signal path builds its text
 * in stack buffers, writes the record and ends the process at once.
 */
#include "shell/clCrashReport.h"

#include "library/core/clDataFolder.h"
#include "library/core/clException.h"
#include "library/core/clFormat.h"
#include "platform/AlertPresenter.h"
#include "platform/FatalSignals.h"
#include "platform/Folders.h"
#include "platform/SignalSafe.h"

#include <QFile>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include <unistd.h>

// Static storage lets the signal handler open the log without building a string; the path is empty
// until InstallCrashHandlers fills it.
char gErrorLogPath[1024];

namespace {

constexpr const char* kProgramName = "Tilvora";
constexpr const char* kSupportAddress = "support@tilvora.example";

// Read by the signal handler: set outside it, at installation.
long gUtcOffset = 0;

// The data folder the log lies in. The entry installs the handlers before the data-folder
// name is set: then this is the data home itself, where an early failure is recorded.
QString ErrorLogFolder()
{
    char path[1024];
    GetDataFolderPath(path, sizeof path, nullptr);
    QString folder = QFile::decodeName(path);
    // Leaves exactly one slash when the file name is joined on: "/home/a//" becomes "/home/a". The
    // size test keeps the root "/" from being trimmed to nothing.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

void WriteHeader(platform::SignalSafeFile& log, const char* kind)
{
    char when[26];
    // The offset was fetched at installation because the C library's local-time conversion is not
    // async-signal-safe.
    platform::FormatCtime(platform::SignalSafeNow(), gUtcOffset, when);
    log.Text(kProgramName)
        .Text(" ")
        .Text(TILVORA_VERSION)
        .Text(" ")
        .Text(kind)
        .Text(" - ")
        .Text(when)
        .Text("\n");
}

void WriteThreadStack(platform::SignalSafeFile& log)
{
    log.Text("\nThread:\n\n");
    log.WriteStack();
}

void FatalAlert(const char* message)
{
    char support[1024];
    FormatString(support, sizeof support,
        "Please report this problem to %s with a description of the situation that resulted in this error, "
        "along "
        "with a copy of the 'vozk.error' file (from your documents folder) and a screenshot, if possible.  "
        "The "
        "program will now exit.",
        kSupportAddress);
    char informative[2048];
    FormatString(informative, sizeof informative, "%s\n\n%s", message, support);
    platform::ShowAlert({ platform::AlertStyle::Critical, QString(),
        QStringLiteral("An unexpected error has occurred."), QString::fromUtf8(informative) });
}

} // namespace

void InstallCrashHandlers()
{
    const QString folder = ErrorLogFolder();
    // Made now, while allocation is still allowed, so that a later record has a folder to be
    // opened in.
    platform::MakeFolderPath(folder);
    // The encoded name is a temporary that lives until the end of this statement, long enough for
    // the pointer to be read.
    FormatString(gErrorLogPath, sizeof gErrorLogPath, "%s/vozk.error", QFile::encodeName(folder).constData());
    gUtcOffset = platform::LocalUtcOffset();
    platform::PrepareBacktrace();
    // Installed last: a signal arriving right after this line already finds the path and the
    // offset set.
    platform::InstallFatalSignalHandlers(SignalHandler);
}

void LogError(const void* detail)
{
    platform::SignalSafeFile log(gErrorLogPath);
    // Without a log the record is dropped quietly, and the callers still go on to their alert or
    // exit.
    if (!log.IsOpen())
        return;
    WriteHeader(log, "error");
    if (detail != nullptr) {
        log.Text("No exception information available.\n");
        WriteThreadStack(log);
    } else {
        log.Text("Unidentified exception.\n");
    }
    log.Text("-----\n");
}

// Runs inside the signal handler as well as outside it, so whatever is added here must neither
// allocate nor use stdio.
void LogException(const clExceptionReport* e)
{
    platform::SignalSafeFile log(gErrorLogPath);
    if (!log.IsOpen())
        return;
    WriteHeader(log, "exception");
    if (e != nullptr)
        log.Text("Name: ").Text(e->name).Text("\n").Text("Reason: ").Text(e->reason).Text("\n");
    else
        log.Text("Unidentified exception.\n");
    // Our exceptions carry no call stack of their own: the stack is the current thread's.
    WriteThreadStack(log);
    log.Text("-----\n");
}

void ReportFatalError(const clException* e)
{
    char message[1024];
    if (e != nullptr)
        FormatString(message, sizeof message, "The following error has occurred in %s:\n\t%s", kProgramName,
            "[unknown]\n");
    else
        FormatString(message, sizeof message, "An unidentified error has occurred in %s.\n", kProgramName);
    // The record comes before the alert, so it is written even if showing the alert fails or the
    // player kills the program meanwhile.
    LogError(e);
    FatalAlert(message);
}

void ReportException(const clExceptionReport* e)
{
    char message[1024];
    if (e != nullptr)
        FormatString(message, sizeof message, "The following error occurred in %s:\n\t%s (%s)", kProgramName,
            e->reason, e->name);
    else
        FormatString(message, sizeof message, "An unknown exception has occurred.\n");
    LogException(e);
    FatalAlert(message);
}

void ReportException(const std::exception& e)
{
    // Through a reference to a polymorphic class typeid gives the thrown type, so a
    // std::runtime_error is not reported as plain std::exception.
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangler returns a malloc buffer, hence free as the deleter; when it fails, the mangled
    // name is used instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // The report only borrows both texts; the buffer and the exception outlive the call below.
    const clExceptionReport report { status == 0 && demangled ? demangled.get() : mangled, e.what() };
    ReportException(&report);
}

void SignalHandler(int signal)
{
    // Only fixed buffers and async-signal-safe calls from here on: no printf, no allocation.
    char reason[256] = "A signal was received.\n";
    // A signal without a description keeps the general sentence set above.
    if (const char* description = platform::FatalSignalDescription(signal)) {
        std::size_t used = 0;
        auto append = [&reason, &used](const char* text) {
            // Stops one byte short to leave room for the terminator, so a long description is cut
            // rather than written past the buffer.
            while (*text != '\0' && used < sizeof reason - 1)
                reason[used++] = *text++;
            reason[used] = '\0';
        };
        // Digits are written backwards from the end: 15 puts down 5, then 1 before it, giving
        // "15". The ten digits of the largest int and the terminator fit in 12 bytes.
        char number[12];
        char* digits = number + sizeof number;
        *--digits = '\0';
        int rest = signal;
        // The body runs at least once, so that zero still gives a digit.
        do {
            *--digits = char('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        append("Signal ");
        append(digits);
        append(" (");
        append(description);
        append(") was received.");
    }
    const clExceptionReport report { "SignalException", reason };
    // The record is written first; _exit then leaves without exit handlers or static destructors,
    // which must not run inside a signal handler.
    LogException(&report);
    ::_exit(-3);
}

int ReportEscapedException()
{
    // Rethrowing sorts the exception in flight by type here, so a caller needs only a catch-all.
    // Outside a catch block this throw would end the process through std::terminate.
    try {
        throw;
    } catch (const clException& e) {
        ReportFatalError(&e);
        return -3;
    } catch (const std::exception& e) {
        ReportException(e);
        return -3;
    } catch (...) {
        ReportFatalError(nullptr);
        return -2;
    }
}

void ShowFatalAlert(const char* text)
{
    FatalAlert(text);
}

void DescribeError(char* buffer, std::size_t length)
{
    FormatString(buffer, length, "[unknown]\n");
}
