// The shell services of the running program: the questions, sheets and panels on the play window,
// its title, status bar and menus through the interface hub, and the end dialogs, the stuck sheet
// and the Statistics window over a game.
#pragma once

#include "framework/clShellServices.h"

class clProgramShell : public clShellServices {
public:
    bool Ask(const char* question) override;
    bool ChooseDeal(u32* number) override;
    bool ChooseOpenFile(char* path, u32 size) override;
    bool ChooseSaveFile(const char* proposed, char* path, u32 size) override;
    void ShowMessage(const char* text) override;

    void SetWindowTitle(const char* title) override;
    void SetStatusText(const char* text) override;
    void SetPaneText(u32 pane, const char* text) override;
    void ClearStatusPanes() override;
    void AddStatusPane(const char* sample) override;
    void AddClockPane() override;
    void RefreshWindows() override;
    void HideMenuItem(const char* menu, const char* item, bool hidden) override;
    bool IsCommandKeyDown() override;

    void OpenHelp(const char* anchor) override;
    void RequestLaunch(const char* name, const char* path) override;
    void CloseGameWindow() override;

    Choice EndDialog(clDealGame& game, const char* title, u32* number) override;
    Choice StuckSheet(bool allowShuffle, const char* note) override;
    void Statistics(clDealGame& game) override;
};

// Installs the program's shell services; main does it at start-up, with the game table.
void InstallProgramShell();
