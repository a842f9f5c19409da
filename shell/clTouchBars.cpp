/*
 * Fills the two touch bars from the same item tables as the toolbars: the identifier lists give
 * the layout, and MakeItemForIdentifier turns one identifier into a button. Attach creates the bar
 * and then sets the window as its delegate. The game bar's four enabled flags are written by
 * SetEnabled and read when a button is made, so a button made later shows the latest state.
 */
#include "shell/clTouchBars.h"

#include "shell/clBarItems.h"
#include "shell/clSettings.h"
#include "shell/clToolBars.h"

#include <cstring>

namespace {

// These must match the identifiers AppKit uses for its own spaces, letter for letter; they have no
// entry in the item tables.
const QString kSmallSpace = QStringLiteral("NSTouchBarItemIdentifierFixedSpaceSmall");
const QString kLargeSpace = QStringLiteral("NSTouchBarItemIdentifierFixedSpaceLarge");
const QString kFlexibleSpace = QStringLiteral("NSTouchBarItemIdentifierFlexibleSpace");

std::unique_ptr<platform::TouchBarItem> MakeButton(const clBarItem* entry, const QString& identifier, bool enabled)
{
    if (!entry)
        return nullptr;
    // For "climbmode" the picture depends on the setting at the time the button is made;
    // UpdateClimbIcon changes it afterwards.
    const char* image = std::strcmp(entry->name, "climbmode") == 0 ? ClimbImage() : entry->image;
    auto item = clTouchBar::CreateButtonItem(identifier, QString::fromLatin1(image), QString::fromUtf8(entry->label),
        QString::fromLatin1(entry->action), enabled);
    // A picture that does not load leaves the button with its label only.
    return item;
}

// Sets the flag without asking whether the bar holds the item: after EnableUndo(false) on a bar
// without "undo", an "undo" button made later still starts disabled.
void SetEnabled(clTouchBar& bar, const char* name, bool enable, bool* remembered)
{
    bar.EnableItem(BarIdentifier(name), enable);
    if (remembered)
        *remembered = enable;
}

} // namespace

void clMainTouchBar::DefaultItemIdentifiers(QStringList& identifiers)
{
    identifiers = BarIdentifiers({ "random", "options", "website", "highscores", "climbmode", "helpcenter" });
    identifiers << kFlexibleSpace << BarIdentifier("quit");
}

void clMainTouchBar::AllowedItemIdentifiers(QStringList& identifiers)
{
    // Must keep holding what the default list uses; the large space is offered here only.
    identifiers = BarIdentifiers({ "quit", "random", "options", "highscores", "climbmode", "helpcenter", "website" });
    identifiers << kSmallSpace << kLargeSpace << kFlexibleSpace;
}

std::unique_ptr<platform::TouchBarItem> clMainTouchBar::MakeItemForIdentifier(const QString& identifier)
{
    return MakeButton(FindMainBarItem(identifier), identifier, true);
}

bool clMainTouchBar::Attach(platform::TouchBarDelegate* window)
{
    // The delegate is set only on a bar that was created; on failure the window is not attached to
    // anything.
    if (!Create(BarIdentifier("maintouchbar"), true))
        return false;
    SetDelegate(window);
    return true;
}

void clMainTouchBar::UpdateClimbIcon()
{
    // Takes the picture from the current setting, so it has to run after the setting has changed.
    SetItemImage(BarIdentifier("climbmode"), QString::fromLatin1(ClimbImage()));
}

void clGameTouchBar::DefaultItemIdentifiers(QStringList& identifiers)
{
    identifiers = BarIdentifiers({ "undo", "redo" });
    identifiers << kSmallSpace << BarIdentifiers({ "snapshot", "undosnap", "automove" }) << kSmallSpace
                << BarIdentifiers({ "new", "next", "restart", "select" }) << kSmallSpace
                << BarIdentifiers({ "statistics", "website", "rules" }) << kFlexibleSpace << BarIdentifier("close");
}

void clGameTouchBar::AllowedItemIdentifiers(QStringList& identifiers)
{
    identifiers = BarIdentifiers({ "close", "undo", "redo", "snapshot", "undosnap", "automove", "new", "next",
        "restart", "select", "statistics", "rules", "pause", "website" });
    identifiers << kSmallSpace << kLargeSpace << kFlexibleSpace;
}

QString clGameTouchBar::EscapeItemIdentifier()
{
    // "pause" takes the place of the Escape key, which is why the default list does not name it.
    return BarIdentifier("pause");
}

std::unique_ptr<platform::TouchBarItem> clGameTouchBar::MakeItemForIdentifier(const QString& identifier)
{
    const clBarItem* entry = FindGameBarItem(identifier);
    // The entry must be known before its state is read in the call below.
    if (!entry)
        return nullptr;
    return MakeButton(entry, identifier,
        BarItemEnabled(entry->state, undoEnabled, redoEnabled, undoSnapEnabled, autoMoveEnabled));
}

bool clGameTouchBar::Attach(platform::TouchBarDelegate* window)
{
    if (!Create(BarIdentifier("gametouchbar"), true))
        return false;
    SetDelegate(window);
    return true;
}

void clGameTouchBar::EnableUndo(bool enable)
{
    SetEnabled(*this, "undo", enable, &undoEnabled);
}

void clGameTouchBar::EnableRedo(bool enable)
{
    SetEnabled(*this, "redo", enable, &redoEnabled);
}

void clGameTouchBar::EnableUndoSnap(bool enable)
{
    SetEnabled(*this, "undosnap", enable, &undoSnapEnabled);
}

void clGameTouchBar::EnableAutoMove(bool enable)
{
    SetEnabled(*this, "automove", enable, &autoMoveEnabled);
}

void clGameTouchBar::EnableNew(bool enable)
{
    // "new" and "select" pass no flag, so their state lasts only as long as the button.
    SetEnabled(*this, "new", enable, nullptr);
}

void clGameTouchBar::EnableSelect(bool enable)
{
    SetEnabled(*this, "select", enable, nullptr);
}
