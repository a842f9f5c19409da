// What every game asks of the shell: the questions, sheets and panels on the play window, its
// title, status text and panes, help, launches, and the dialogs that end a deal. The shell
// implements it once and installs it at start-up; tests install a fake. A service nobody
// provides answers "no": a question counts as No, a panel or sheet as cancelled, the end dialog
// as closed and the stuck sheet as resigned. What only one family asks stays in that family's
// own hooks.
#pragma once

#include "framework/clGameHooks.h"
#include "library/core/clTypes.h"

#include <memory>

class clDealGame;
class clStatistics;
class clTileView;

// What the end dialog and the Statistics window show of a game: its names, its kind for the high
// scores, its results and the tiles that fall over a victory.
struct clReportSubject {
    const char* name = "";
    const char* key = "";
    // The Statistics window's title; null: the window's own.
    const char* title = nullptr;
    // 0 a solitaire or a puzzle named by the hash of its name, 2 a layout by its file's.
    u32 kind = 0;
    u32 id = 0;
    // Whether the player may change the layout's file.
    bool custom = false;
    clStatistics* statistics = nullptr;
    clTileView* fallingTiles = nullptr;
    // Whether the tiles fall over a "Complete" as well as over a "Victory".
    bool fallOnComplete = true;
};

class clShellServices : public clGameChoices {
public:
    virtual ~clShellServices();

    // A yes-or-no question on the play window.
    virtual bool Ask(const char* question);
    // The select-a-deal sheet, preset with the current number; false when the player cancels.
    virtual bool ChooseDeal(u32* number);
    // Paths chosen in the open and save panels, the save panel proposing a name; false when
    // cancelled.
    virtual bool ChooseOpenFile(char* path, u32 size);
    virtual bool ChooseSaveFile(const char* proposed, char* path, u32 size);
    // A message sheet on the play window.
    virtual void ShowMessage(const char* text);

    // The play window's title, status text and panes: all removed, one added sized for its
    // sample text, the clock.
    virtual void SetWindowTitle(const char* title);
    virtual void SetStatusText(const char* text);
    virtual void SetPaneText(u32 pane, const char* text);
    virtual void ClearStatusPanes();
    virtual void AddStatusPane(const char* sample);
    virtual void AddClockPane();
    virtual void RefreshWindows();
    // Hides or shows again an item of the main menu, found by the menu's and the item's titles.
    virtual void HideMenuItem(const char* menu, const char* item, bool hidden);
    virtual bool IsCommandKeyDown();

    virtual void OpenHelp(const char* anchor);
    virtual void RequestLaunch(const char* name, const char* path);
    // Back to the game list.
    virtual void CloseGameWindow();

    // The end dialog of the game's deal, "Victory", "Complete" or "Loss"; the deal number of
    // "Play #%d" comes back through the pointer.
    virtual Choice EndDialog(clDealGame& game, const char* title, u32* number);
    // The stuck sheet: whether it offers the shuffle, and the game's note (null: the sheet's own).
    virtual Choice StuckSheet(bool allowShuffle, const char* note);
    // The Statistics window over the game's results.
    virtual void Statistics(clDealGame& game);
};

// The services the games use from now on (null: none, every answer "no").
void SetShellServices(std::shared_ptr<clShellServices> services);
clShellServices& ShellServices();
// The services installed, for a fake that answers a few services itself and hands on the rest.
std::shared_ptr<clShellServices> InstalledShellServices();
