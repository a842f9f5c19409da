/*
 * Fills the main and game toolbars from the shared bar-item tables: an identifier is looked up to
 * an entry, and MakeItem turns that entry into a QAction. The settings hold whether each bar is
 * shown; Attach reads them once the bar is created, and Detach writes them back. The game bar also
 * keeps four enabled flags, which Enable sets and ItemForItemIdentifier reads, so that an item
 * made later starts in the remembered state.
 */
#include "shell/clToolBars.h"

#include "library/ui/clWindow.h"
#include "shell/clBarItems.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <cstring>

namespace {

std::unique_ptr<QAction> MakeItem(const clBarItem* entry, const QString& identifier, bool enabled)
{
    // An identifier without a table entry ends here as a null item.
    if (!entry)
        return nullptr;
    std::unique_ptr<QAction> item = clToolBar::CreateItem(identifier, QString::fromLatin1(entry->action));
    // The climb-mode picture follows the setting, so the entry's own image is passed over for that
    // one name.
    const char* image = std::strcmp(entry->name, "climbmode") == 0 ? ClimbImage() : entry->image;
    clToolBar::SetItemImage(item.get(), QString::fromLatin1(image));
    clToolBar::SetItemLabel(item.get(), QString::fromUtf8(entry->label));
    clToolBar::SetItemToolTip(item.get(), QString::fromUtf8(entry->paletteLabel), QString::fromUtf8(entry->toolTip));
    clToolBar::EnableItem(item.get(), enabled);
    return item;
}

// Takes the list by value and appends the three standard items, so the bar's own items stay in
// front.
QStringList Standard(QStringList identifiers)
{
    identifiers << QString::fromLatin1(kToolbarSpaceItemIdentifier)
                << QString::fromLatin1(kToolbarFlexibleSpaceItemIdentifier)
                << QString::fromLatin1(kToolbarSeparatorItemIdentifier);
    return identifiers;
}

const QString kSpace = QString::fromLatin1(kToolbarSpaceItemIdentifier);
const QString kFlexible = QString::fromLatin1(kToolbarFlexibleSpaceItemIdentifier);

} // namespace

const char* ClimbImage()
{
    return gSettings.climbMode ? "climb.icns" : "noclimb.icns";
}

void clMainToolBar::AllowedItemIdentifiers(QStringList& identifiers)
{
    identifiers = Standard(
        BarIdentifiers({ "quit", "random", "options", "highscores", "climbmode", "helpcenter", "website" }));
}

void clMainToolBar::DefaultItemIdentifiers(QStringList& identifiers)
{
    identifiers = BarIdentifiers({ "random", "options", "website", "highscores", "climbmode", "helpcenter" });
    identifiers << kFlexible << BarIdentifier("quit");
}

std::unique_ptr<QAction> clMainToolBar::ItemForItemIdentifier(const QString& identifier)
{
    // Items of the main bar start enabled; this bar keeps no flags for them.
    return MakeItem(FindMainBarItem(identifier), identifier, true);
}

bool clMainToolBar::Attach()
{
    if (!Create(BarIdentifier("maintoolbar"), &gMainWindow))
        return false;
    if (gSettings.toolbar)
        Show();
    else
        Hide();
    return true;
}

void clMainToolBar::Detach()
{
    // Must be read before Hide, or the setting would be saved as false each time.
    gSettings.toolbar = IsVisible();
    Hide();
}

void clMainToolBar::UpdateClimbIcon()
{
    // The picture is chosen from the setting at this moment, so change gSettings.climbMode first.
    SetItemImage(FindItem(BarIdentifier("climbmode")), QString::fromLatin1(ClimbImage()));
}

void clGameToolBar::AllowedItemIdentifiers(QStringList& identifiers)
{
    // Offers "pause" as well, which the default set leaves out.
    identifiers = Standard(BarIdentifiers({ "close", "undo", "redo", "snapshot", "undosnap", "automove", "new",
        "next", "restart", "select", "statistics", "rules", "pause", "website" }));
}

void clGameToolBar::DefaultItemIdentifiers(QStringList& identifiers)
{
    identifiers = BarIdentifiers({ "undo", "redo" });
    identifiers << kSpace << BarIdentifiers({ "snapshot", "undosnap", "automove" }) << kSpace
                << BarIdentifiers({ "new", "next", "restart", "select" }) << kSpace
                << BarIdentifiers({ "statistics", "website", "rules" }) << kFlexible << BarIdentifier("close");
}

std::unique_ptr<QAction> clGameToolBar::ItemForItemIdentifier(const QString& identifier)
{
    const clBarItem* entry = FindGameBarItem(identifier);
    // Checked here although MakeItem checks too, because entry->state is read for the call below.
    if (!entry)
        return nullptr;
    return MakeItem(entry, identifier,
        BarItemEnabled(entry->state, undoEnabled, redoEnabled, undoSnapEnabled, autoMoveEnabled));
}

bool clGameToolBar::Attach()
{
    if (!Create(BarIdentifier("gametoolbar"), &gPlayWindow))
        return false;
    if (gSettings.gameToolbar)
        Show();
    else
        Hide();
    return true;
}

void clGameToolBar::Detach()
{
    gSettings.gameToolbar = IsVisible();
    Hide();
}

void clGameToolBar::Enable(const char* name, bool enable, bool* remembered)
{
    // With no such item on the bar the flag keeps its value: if "undo" was taken off,
    // EnableUndo(false) leaves undoEnabled true, and an "undo" item added later is made from that.
    QAction* item = FindItem(BarIdentifier(name));
    if (!item)
        return;
    EnableItem(item, enable);
    if (remembered)
        *remembered = enable;
}

void clGameToolBar::EnableUndo(bool enable)
{
    Enable("undo", enable, &undoEnabled);
}

void clGameToolBar::EnableRedo(bool enable)
{
    Enable("redo", enable, &redoEnabled);
}

void clGameToolBar::EnableUndoSnap(bool enable)
{
    Enable("undosnap", enable, &undoSnapEnabled);
}

void clGameToolBar::EnableAutoMove(bool enable)
{
    Enable("automove", enable, &autoMoveEnabled);
}

void clGameToolBar::EnableNew(bool enable)
{
    // No flag stands behind "new" or "select", so an item made again does not recall this state.
    Enable("new", enable, nullptr);
}

void clGameToolBar::EnableSelect(bool enable)
{
    Enable("select", enable, nullptr);
}
