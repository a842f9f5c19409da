#include "dialogs/clFirstPlayerDialog.h"

#include "dialogs/clNameDialog.h"
#include "library/core/clAlert.h"
#include "shell/clSettings.h"

bool AskFirstPlayerName(char* name, u32 length)
{
    clNameDialog dialog;
    if (!dialog.Run())
        return false;
    dialog.GetName(name, length);
    return true;
}

void InstallFirstPlayerDialog()
{
    gSettings.SetNameAsker(AskFirstPlayerName);
    // Told before any window of ours exists: an alert of its own, not a sheet.
    gSettings.SetNoticeTeller([](const char* text) { AlertMessage("Tilvora", text); });
}
