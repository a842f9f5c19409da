/*
 * Asks for a player name in a modal window and copies the result into a caller's buffer. Run loads
 * the window and OnInit fills the field with the account's login name; from then on ShowVerdict
 * updates the Play button and the message at every edit. OnAccept checks the name once more before
 * the window may close, and GetName reads the field afterwards. All of them pass the text through
 * EnteredPlayerName, so they judge and return the same form of it.
 */
#include "dialogs/clNameDialog.h"

#include "library/ui/clUiText.h"
#include "shell/clPlayerName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr char kProgramName[] = "Tilvora";

} // namespace

QString AccountUserName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with found null when the user has no entry, so both are tested. The
    // name points into buffer and has to be copied into the QString before buffer goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

clNameDialog::~clNameDialog() = default;

bool clNameDialog::Run()
{
    fController = std::make_shared<KWBNameDialog>();
    if (!Load(fController, "NameDialog"))
        return false;
    SetTitle(QStringLiteral("%1 %2").arg(QLatin1String(kProgramName), QLatin1String(TILVORA_VERSION)));
    return DoModal();
}

void clNameDialog::OnInit()
{
    clDialog::OnInit();
    fPlayer.Initialize(fController->player());
    fPlay.Initialize(fController->play());
    fMessage.Initialize(fController->message());
    fPlayer.SetMaxLength(kMaxPlayerNameBytes);
    fPlayer.SetText(AccountUserName());
    // The login name is an offer: typing replaces it rather than adding to it.
    if (QLineEdit* field = fPlayer.GetField()) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
    }
    // Judges the prefilled name too, so the button and message are right before the first
    // keystroke.
    ShowVerdict();
}

// Play is offered for any name typed; a name that cannot be taken says why beneath the field.
// An empty field says nothing until the user tries to accept it.
void clNameDialog::ShowVerdict()
{
    const QString name = EnteredPlayerName(fPlayer.GetText());
    // A null string from CheckPlayerName means the name can be taken; any other string is the
    // reason shown.
    const QString refusal = name.isEmpty() ? QString() : CheckPlayerName(name);
    if (name.isEmpty())
        fPlay.Disable();
    else
        fPlay.Enable();
    fMessage.SetText(refusal.isNull() ? QStringLiteral("") : refusal);
    if (refusal.isNull())
        fMessage.Hide();
    else
        fMessage.Show();
}

void clNameDialog::TextFieldChanged(QObject* sender)
{
    clDialog::TextFieldChanged(sender);
    ShowVerdict();
}

bool clNameDialog::OnAccept()
{
    // Play stays enabled for a refused name, so the check has to be repeated here. Unlike
    // ShowVerdict it also covers the empty name.
    const QString refusal = CheckPlayerName(EnteredPlayerName(fPlayer.GetText()));
    if (!refusal.isNull()) {
        fMessage.SetText(refusal);
        fMessage.Show();
        fPlayer.Focus(fPlayer.GetView());
        return false;
    }
    return clDialog::OnAccept();
}

void clNameDialog::GetName(char* destination, u32 length) const
{
    if (!destination || length == 0)
        return;
    const QString name = EnteredPlayerName(fPlayer.GetText());
    UiCopyText(name.isEmpty() ? QStringLiteral("Player") : name, destination, length);
}

bool clNameDialog::Ask(char* destination, u32 length)
{
    clNameDialog dialog;
    // When the window is cancelled or cannot be loaded, destination is left untouched.
    if (!dialog.Run())
        return false;
    dialog.GetName(destination, length);
    return true;
}
