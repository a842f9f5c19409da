#include "dialogs/clFirstPlayerDialog.h"

#include "dialogs/clMessageBox.h"
#include "dialogs/clNameDialog.h"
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
    // Told before any window of ours exists, so the box stands on its own.
    gSettings.SetNoticeTeller([](const char* text) { clMessageBox::Show(text, static_cast<QWidget*>(nullptr)); });
}
