// A platform error: what a failed system call reports, with a text for the user.
#pragma once

#include <QString>

namespace platform {

struct Error {
    QString domain;
    int code = 0;
    QString description; // one sentence for the user
    QString failureReason; // a short title, empty when the call gave none

    // An error in the status domain with the code and no further information.
    static Error FromStatus(int code);
    // An errno error: its text from strerror.
    static Error FromErrno(int code);
};

} // namespace platform
