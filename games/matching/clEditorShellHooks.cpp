#include "games/matching/clEditorShellHooks.h"

#include "dialogs/clGameOptions.h"
#include "framework/clDisplay.h"
#include "framework/clGameTable.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clDataFolder.h"
#include "library/core/clException.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clFileNavigation.h"
#include "library/ui/clMenu.h"
#include "platform/MainMenu.h"
#include "shell/TilvoraEngine.h"
#include "shell/clGameList.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <QByteArray>
#include <QFileInfo>

#include <optional>
#include <string>

namespace {

constexpr char kEditorName[] = "Layout Editor";

void BuildMenus()
{
    gInterface.ClearStatusPanes();
    gInterface.AddStatusPane(" tiles: 000 ");
    // The editor has no clock; the pane keeps the bar's layout the games have.
    gInterface.AddClockPane();
    gInterface.SetClockText("");
    gInterface.RefreshWindows();
    gInterface.PutUpGameMenus(gEngine ? gEngine->editor.data() : nullptr, true);
}

void UpdateMenus(const clEditorMenuState& state)
{
    clMenu game;
    if (game.Initialize("Game"))
        game.Check("Include in Favorites", state.favorite);
    clMenu action;
    if (action.Initialize("Action")) {
        action.Enable("Undo", state.canUndo);
        action.Enable("Redo", state.canRedo);
        action.Enable("Back to Snapshot", state.hasSnapshot);
    }
    clMenu grid;
    if (grid.Initialize("Preferences", "Grid Size")) {
        grid.Check("Large", state.gridMode == kEditorGridLarge);
        grid.Check("Small", state.gridMode == kEditorGridSmall);
        grid.Check("Tiny", state.gridMode == kEditorGridTiny);
    }
    clGameToolBar& bar = gInterface.gameToolBar;
    bar.EnableUndo(state.canUndo);
    bar.EnableRedo(state.canRedo);
    bar.EnableUndoSnap(state.hasSnapshot);
    bar.EnableAutoMove(false);
    clGameTouchBar& touch = gInterface.gameTouchBar;
    touch.EnableUndo(state.canUndo);
    touch.EnableRedo(state.canRedo);
    touch.EnableUndoSnap(state.hasSnapshot);
    touch.EnableAutoMove(false);
}

std::string Utf8(const std::optional<QString>& path)
{
    return path ? std::string(path->toUtf8().constData()) : std::string();
}

// Open and Import both start in the data folder; Import takes any file, since key=value texts
// come with any name.
std::string ChooseFile()
{
    clFileChooseDialog panel;
    if (!panel.Create())
        return {};
    return Utf8(panel.Run());
}

// A layout's title proposes the file name: one level in the data folder, never a path.
QString ProposedName(const char* name)
{
    const QString text = QString::fromUtf8(name);
    if (QFileInfo(text).isAbsolute())
        return text;
    return SafeFileName(text);
}

std::string ChooseSavePath(const std::shared_ptr<clFileSaveDialog>& panel, const char* name)
{
    // One panel for the editor's whole run: it stays in the folder the player last saved to.
    if (!panel->GetPanel() && !panel->Create())
        return {};
    panel->SetParent(gPlayWindow);
    // The editor asks itself, after the extension is added and knowing a write-protected file:
    // the panel asking as well would ask twice.
    panel->GetPanel()->setOption(QFileDialog::DontConfirmOverwrite, true);
    panel->SetFileTypes({ QStringLiteral("layout") });
    panel->SetFileType("layout");
    panel->SetFileName(ProposedName(name));
    return Utf8(panel->Run());
}

bool EditOptions(std::string* name, bool required)
{
    clEditorOptions sheet;
    sheet.SetLayoutName(name->c_str());
    sheet.nameRequired = required;
    sheet.Run(gPlayWindow.GetWindow());
    if (!sheet.IsAccepted())
        return false;
    char typed[kMaxLayoutPath + 1] = "";
    sheet.GetLayoutName(typed, sizeof typed);
    *name = typed;
    return true;
}

void StoreFavorite(bool on)
{
    clPrefKey key;
    if (!gSettings.CreateGameKey(&key, kEditorName))
        return;
    key.SetBool("Favorite", on);
    key.Close();
}

bool StoredFavorite()
{
    bool on = IsDefaultFavourite(kEditorName);
    clPrefKey key;
    if (gSettings.OpenGameKey(&key, kEditorName)) {
        key.GetBool("Favorite", on);
        key.Close();
    }
    return on;
}

} // namespace

clEditorServices RealEditorServices()
{
    clEditorServices s;
    s.setStatusText = [](const char* text) { gInterface.SetStatusText(text); };
    s.setTilesPane = [](const char* text) { gInterface.SetFirstPaneText(text); };
    s.setWindowTitle = [](const char* title) { gPlayWindow.SetTitle(title); };
    s.buildMenus = BuildMenus;
    s.updateMenus = UpdateMenus;
    s.leaveGameList = [] {
        gMainWindow.Hide();
        gSettings.abstractTiles = true;
        // The game in play is the editor now: a saved game handed over is no file of its own.
        gSettings.SetCurrentGame(kEditorName);
    };
    s.showPlayWindow = [] {
        gPlayWindow.Show();
        // The field takes the window's size before the first picture.
        gDisplay.UpdateSize();
    };
    s.leavePlayWindow = [] {
        gSettings.StoreAbstractTileSet();
        gInterface.ClearStatusPanes();
    };
    s.ask = [](const char* question) { return gInterface.Ask(question, &gPlayWindow); };
    s.showMessage = [](const char* message) { gInterface.ShowMessage(message); };
    s.chooseFile = ChooseFile;
    s.chooseSavePath = [panel = std::make_shared<clFileSaveDialog>()](
                           const char* name) { return ChooseSavePath(panel, name); };
    s.editOptions = EditOptions;
    s.setTestPlay = [](bool on) { gSettings.editorTestPlay = on; };
    s.storeGridSize = [](u32 mode) { gSettings.gridSize = i32(mode); };
    s.storeFavorite = StoreFavorite;
    s.storedFavorite = StoredFavorite;
    s.layoutsChanged = [] { clGameList::RebuildGameTable(); };
    s.openHelp = [](const char* topic) { gInterface.OpenHelpAnchor(topic); };
    s.requestLaunch = [](const char* name, const char* file) { gInterface.RequestLaunch(name, file); };
    return s;
}

std::unique_ptr<clEditor> MakeEditor()
{
    const u32 grid = gSettings.gridSize >= 0 ? u32(gSettings.gridSize) : kEditorGridLarge;
    return std::make_unique<clEditor>(RealEditorServices(), grid, StoredFavorite());
}
