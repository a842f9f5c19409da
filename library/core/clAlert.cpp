/*
 * Reports problems to the user by writing a line to the system log first and then showing an alert
 * through one shared helper. The two globals carry a failure from the place where it happened to
 * SystemError, which turns them into text and resets them so the next report starts afresh.
 */
#include "library/core/clAlert.h"

#include "library/core/clCoreString.h"
#include "library/core/clFormat.h"
#include "platform/AlertPresenter.h"
#include "platform/SystemLog.h"

std::optional<platform::Error> gSystemError;
i32 gSystemErrorCode = 0;

namespace {

constexpr u32 kTextSize = 1024;
constexpr u32 kLogSize = 4096;

QString FromUtf8(const char* text)
{
    return QString::fromUtf8(text != nullptr ? text : "");
}

void Show(platform::AlertStyle style, const char* message, const char* informative)
{
    platform::ShowAlert({ style, QString(), FromUtf8(message), FromUtf8(informative) });
}

} // namespace

void ErrorMessage(const char* text)
{
    char line[kLogSize];
    FormatString(line, kLogSize, "_ErrorMessage: %s", text != nullptr ? text : "");
    platform::SystemLog(line);
    Show(platform::AlertStyle::Critical, "Error", text);
}

void SystemError()
{
    char text[kTextSize];
    char title[kTextSize];
    // Fallback wording for when no error object can be had: code 5 gives "An unknown error (5) has
    // occurred."
    FormatString(text, kTextSize, "An unknown error (%d) has occurred.\n", gSystemErrorCode);
    FormatString(title, kTextSize, "System Error");
    if (!gSystemError)
        gSystemError = platform::Error::FromStatus(gSystemErrorCode);
    if (gSystemError) {
        // A null description leaves the fallback text standing, because QStringToBuffer does not
        // touch the buffer for a null string.
        QStringToBuffer(gSystemError->description, text, kTextSize);
        if (!gSystemError->failureReason.isEmpty())
            QStringToBuffer(gSystemError->failureReason, title, kTextSize);
    }

    char line[kLogSize];
    FormatString(line, kLogSize, "_SystemError: %s -> %s", title, text);
    platform::SystemLog(line);
    Show(platform::AlertStyle::Critical, title, text);

    gSystemError.reset();
    gSystemErrorCode = 0;
}

void AlertMessage(const char* title, const char* text)
{
    char line[kLogSize];
    FormatString(
        line, kLogSize, "AlertMessage: %s -> %s", title != nullptr ? title : "", text != nullptr ? text : "");
    platform::SystemLog(line);
    Show(platform::AlertStyle::Warning, title, text);
}
