/*
 * Runs two modal sheets, one that takes a player's name and one that offers games to add, and
 * opens a busy window. Each makes a fresh controller, loads its window and goes modal, while
 * OnInit binds the controls to the controller's outlets and fills them from the members. SetName
 * and SetGames therefore have to come before Run. The name sheet changes its own buffer only on
 * acceptance, whereas the games sheet writes its answer straight into the caller's flags.
 */
#include "dialogs/clAddDialog.h"

#include "library/core/clPrefKey.h"
#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "shell/clPlayerName.h"
#include "shell/clSettings.h"

#include <QProgressBar>
#include <QWidget>

#include <cstring>
#include <vector>

bool clAddDialog::Run(QWidget* parent)
{
    if (!parent)
        return false;
    fController = std::make_shared<KWBAddDialog>();
    if (!Load(fController, "AddDialog", parent))
        return false;
    return DoModal();
}

bool clAddDialog::Run(const clWindow& parent)
{
    return Run(parent.GetWindow());
}

void clAddDialog::SetName(const char* text)
{
    if (text)
        UiCopyText(QString::fromUtf8(text), name, sizeof name);
}

void clAddDialog::GetName(char* buffer, u32 size) const
{
    if (!buffer || size == 0)
        return;
    UiCopyText(QString::fromUtf8(name), buffer, size);
}

void clAddDialog::OnInit()
{
    clSheet::OnInit();
    fName.Initialize(fController->name());
    fAdd.Initialize(fController->add());
    fMessage.Initialize(fController->message());
    fName.SetMaxLength(kMaxPlayerNameBytes);
    fName.SetText(name);
    fMessage.Hide();
    UpdateAdd();
}

// Only an empty field disables Add. A field of blanks leaves it enabled, so that OnAccept can
// explain the refusal.
void clAddDialog::UpdateAdd()
{
    if (fName.GetText().isEmpty())
        fAdd.Disable();
    else
        fAdd.Enable();
}

void clAddDialog::TextFieldChanged(QObject* sender)
{
    clSheet::TextFieldChanged(sender);
    fMessage.Hide();
    UpdateAdd();
}

// Works on the name as EnteredPlayerName returns it, cut to 63 bytes and a terminator. The lookup
// for an existing player uses that cut form because it is the one stored.
bool clAddDialog::OnAccept()
{
    const QString field = fName.GetText();
    if (field.isEmpty())
        return false;
    const QString entered = EnteredPlayerName(field);
    char typed[sizeof name] = "";
    UiCopyText(entered, typed, sizeof typed);
    // A name of blanks only reads as no name in the player pop-up; one already taken would
    // only select that player again, so the sheet says why instead of closing.
    QString refusal = entered.isEmpty() ? QStringLiteral("Please enter a name that is not only spaces.")
                                        : CheckPlayerName(entered);
    // A null string means no refusal so far, so the settings are searched only for a name that
    // passed the earlier checks.
    if (refusal.isNull()) {
        clPrefKey existing;
        if (clSettings::OpenPlayerKey(&existing, typed))
            refusal = QStringLiteral("There is already a player named \u201C%1\u201D.").arg(QString::fromUtf8(typed));
        existing.Close();
    }
    if (!refusal.isNull()) {
        fMessage.SetText(refusal);
        fMessage.Show();
        return false;
    }
    // Both buffers have the same size. Until this copy a refused attempt leaves the result of
    // GetName unchanged.
    std::memcpy(name, typed, sizeof name);
    return clSheet::OnAccept();
}

// Both arrays must hold newCount entries and outlive Run, since only the pointers are kept. An
// ignored call leaves the earlier arrays in place.
void clAddGamesDialog::SetGames(u32 newCount, const char* const* newNames, bool* newAdded)
{
    if (newCount == 0 || !newNames || !newAdded)
        return;
    count = newCount;
    names = newNames;
    added = newAdded;
}

bool clAddGamesDialog::Run(QWidget* parent)
{
    if (!parent)
        return false;
    fController = std::make_shared<KWBAddGamesDialog>();
    if (!Load(fController, "AddGamesDialog", parent))
        return false;
    return DoModal();
}

bool clAddGamesDialog::Run(const clWindow& parent)
{
    return Run(parent.GetWindow());
}

void clAddGamesDialog::OnInit()
{
    clSheet::OnInit();
    fGames.Initialize(fController->games(), fController.get());
    fAdd.Initialize(fController->add());
    fGames.Clear();
    fAdd.Disable();
    // Skipped entries make list rows differ from array indexes: with flags true, false, false the
    // first game added is entry 1. OnAccept therefore finds the entries again by their text.
    for (u32 i = 0; names && i < count; ++i) {
        if (names[i] && !added[i])
            fGames.Add(names[i]);
    }
    if (fGames.GetSelectedCount() > 0)
        fAdd.Enable();
}

bool clAddGamesDialog::OnAccept()
{
    if (!names || fGames.GetSelectedCount() == 0)
        return false;
    std::vector<u32> rows(fGames.GetSelectedCount());
    rows.resize(fGames.GetSelected(u32(rows.size()), rows.data()));
    for (u32 row : rows) {
        char text[64] = "";
        if (!fGames.GetItem(row, text, sizeof text))
            continue;
        for (u32 i = 0; i < count; ++i) {
            if (names[i] && std::strcmp(names[i], text) == 0)
                added[i] = true;
        }
    }
    // The list is detached before the base class ends the sheet, here and in OnCancel. The early
    // return above keeps it attached because the sheet stays open.
    fGames.Detach();
    return clSheet::OnAccept();
}

bool clAddGamesDialog::OnCancel()
{
    fGames.Detach();
    return clSheet::OnCancel();
}

void clAddGamesDialog::TableSelectionChanged(QObject* sender)
{
    clSheet::TableSelectionChanged(sender);
    if (fGames.GetSelectedCount() > 0)
        fAdd.Enable();
    else
        fAdd.Disable();
}

clBusyDialog::~clBusyDialog()
{
    if (fController)
        Close();
    fController.reset();
}

// The null case does the opening. Text is first stored in fText by the other overload, which calls
// back with null, so OnInit finds it when it fills the label.
bool clBusyDialog::Open(const char* text)
{
    if (text)
        return Open(QString::fromUtf8(text));
    fController = std::make_shared<KWBBusyDialog>();
    if (!Load(fController, "BusyDialog"))
        return false;
    // Set before the window is shown, because Qt hides a visible window when its flags change.
    if (QWidget* window = GetWindow())
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    DoModal();
    return true;
}

bool clBusyDialog::Open(const QString& text)
{
    fText = text;
    return Open(static_cast<const char*>(nullptr));
}

void clBusyDialog::SetLabel(const char* text)
{
    if (text)
        SetLabel(QString::fromUtf8(text));
}

// Before OnInit has bound the label the text is only remembered, and OnInit shows it later.
void clBusyDialog::SetLabel(const QString& text)
{
    fText = text;
    if (fLabel.GetView())
        fLabel.SetText(text);
}

void clBusyDialog::OnInit()
{
    clUtility::OnInit();
    fLabel.Initialize(fController->label());
    // An empty range makes QProgressBar show a busy indicator instead of a percentage.
    if (auto* progress = qobject_cast<QProgressBar*>(fController->progress()))
        progress->setRange(0, 0);
    if (fText)
        fLabel.SetText(*fText);
}
