#include "shell/clGameList.h"

#include "framework/clGameTable.h"
#include "library/ui/clPopupList.h"
#include "platform/MainMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <QString>

#include <string>

namespace {

clGameList::GameStarter& Starter()
{
    static clGameList::GameStarter starter;
    return starter;
}

QString Text(const clString& text)
{
    return text.GetText() ? QString::fromUtf8(text.GetText()) : QString();
}

bool IsBuiltIn(const clGameInfo& entry)
{
    return entry.layoutFile.IsEmpty();
}

bool ClashesWithBuiltIn(const QString& title)
{
    for (const clGameInfo& entry : gGameTable) {
        if (!IsBuiltIn(entry))
            continue;
        if (title.compare(Text(entry.name), Qt::CaseInsensitive) == 0
            || title.compare(Text(entry.key), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::string& FilterText()
{
    static std::string text;
    return text;
}

} // namespace

void clGameList::SetFilter(const char* text)
{
    FilterText() = text ? text : "";
}

const char* clGameList::Filter()
{
    return FilterText().c_str();
}

void clGameList::SetGameStarter(GameStarter starter)
{
    Starter() = std::move(starter);
}

bool clGameList::Initialize()
{
    gSettings.gameListCurrent = true;
    platform::SetMainMenu(platform::AttachedMenu(gMainWindow.GetWindow()));
    UpdateTitle();
    if (gEngine && gEngine->players) {
        clPopupList popup;
        if (popup.Initialize(gEngine->players))
            gSettings.FillPlayerPopup(&popup);
    }
    gMainWindow.Show();
    return true;
}

void clGameList::Terminate()
{
}

QString clGameList::ListName(const clGameInfo& entry)
{
    const QString name = Text(entry.name);
    if (IsBuiltIn(entry) || !ClashesWithBuiltIn(name))
        return name;
    return name + QStringLiteral(" (layout)");
}

const clGameInfo* clGameList::FindLaunchEntry(const char* name)
{
    if (!name || !*name)
        return nullptr;
    const QString wanted = QString::fromUtf8(name);
    for (const clGameInfo& entry : gGameTable) {
        if (ListName(entry).compare(wanted, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

bool clGameList::LaunchGame(const char* name)
{
    const clGameInfo* entry = FindLaunchEntry(name);
    if (!entry || !Starter())
        return false;
    gSettings.gameListCurrent = false;
    if (Starter()(this, *entry))
        return true;
    gSettings.gameListCurrent = true;
    return false;
}

void clGameList::RefreshList()
{
    gSettings.finished = false;
}
