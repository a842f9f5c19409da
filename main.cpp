// Process entry: connects the layers above the shell (the dialogs and the games' layout index)
// to it, then hands control to the application object.
#include "dialogs/clFirstPlayerDialog.h"
#include "dialogs/clHighScoresDialog.h"
#include "dialogs/clMessageBox.h"
#include "dialogs/clPreferencesDialog.h"
#include "dialogs/clPromptDialog.h"
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clApplication.h"
#include "shell/clInterface.h"
#include "shell/clShellRun.h"

int main(int argc, char** argv)
{
    InstallFirstPlayerDialog();
    SetLayoutCatalogue(LayoutIndexCatalogue());
    InstallGameFactories();
    clInterfaceHooks hooks;
    hooks.showMessage = [](const char* text, QWidget* parent) { clMessageBox::Show(text, parent); };
    hooks.ask = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
    // Each call builds a fresh dialog, which is destroyed once Run returns.
    hooks.showHighScores = [] {
        clHighScoresDialog dialog;
        dialog.Run();
    };
    // Has to come before the move below, after which the contents of hooks can no longer be relied
    // on.
    InstallPreferencesHooks(hooks);
    gInterface.SetHooks(std::move(hooks));
    // The lambdas capture nothing, so they depend on none of main's locals, whenever they are
    // called.
    InstallShellRun([](clGameServices& services) {
        services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
        services.freeLayoutIndex = [] { FreeLayoutIndex(); };
    });
    // The installs above run before Main receives argc and argv, so they cannot count on anything
    // it sets up.
    return gApplication.Main(argc, argv);
}
