#include "dialogs/clFirstPlayerDialog.h"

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
}
