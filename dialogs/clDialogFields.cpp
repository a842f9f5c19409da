/*
 * Fills and checks the identity fields, sets the Submit and Play buttons to match the state of
 * their windows, and reads typed numbers, keeping no state of its own.
 */
#include "dialogs/clDialogFields.h"

#include "library/core/clFormat.h"
#include "library/ui/clButton.h"
#include "library/ui/clEditBox.h"
#include "shell/clSettings.h"

#include <cstdlib>
#include <cstring>

void ShowIdentity(clEditBox& name, clEditBox& location, clEditBox& email)
{
    for (auto [box, text] : { std::pair { &name, gSettings.name }, { &location, gSettings.location },
             { &email, gSettings.email } }) {
        box->SetText(text);
        box->SetMaxLength(kIdentityLength);
    }
}

bool IsIdentityComplete(const clEditBox& name, const clEditBox& location, const clEditBox& email)
{
    char a[256], b[256], c[256];
    return name.GetText(a, sizeof a) && location.GetText(b, sizeof b) && email.GetText(c, sizeof c) && a[0]
        && b[0] && c[0] && std::strchr(c, '@') && std::strchr(c, '.');
}

// Once the wait is over only the title changes back; whether the button stays enabled is left to
// the caller.
void ShowSubmitAwaiting(clButton& submit, bool awaiting)
{
    submit.SetTitle(awaiting ? "Cancel" : "Submit");
    if (awaiting)
        submit.Enable();
}

void UpdateDealPlayButton(clButton& play, const clEditBox& deal)
{
    i32 number = 0;
    if (deal.GetInt(number) && number != 0) {
        char title[32];
        FormatString(title, sizeof title, "Play #%d", number);
        play.SetTitle(title);
        play.Enable();
    } else {
        play.SetTitle("Play");
        play.Disable();
    }
}

// Reading stops at the first character that is not a digit, so "12a" gives 12, and text without a
// leading number gives 0.
long long TypedNumber(const QString& text)
{
    const QByteArray bytes = text.trimmed().toUtf8();
    return std::strtoll(bytes.constData(), nullptr, 10);
}
