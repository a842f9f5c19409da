// The main toolbar of the game-list window and the game toolbar of the play window.
#pragma once

#include "library/ui/clToolBar.h"

class clMainToolBar : public clToolBar {
public:
    void AllowedItemIdentifiers(QStringList& identifiers) override;
    void DefaultItemIdentifiers(QStringList& identifiers) override;
    std::unique_ptr<QAction> ItemForItemIdentifier(const QString& identifier) override;

    // Creates the bar on the game-list window, shown by the setting "toolbar".
    bool Attach();
    // "toolbar" := whether the bar is shown; then hides it.
    void Detach();
    void UpdateClimbIcon();
};

class clGameToolBar : public clToolBar {
public:
    void AllowedItemIdentifiers(QStringList& identifiers) override;
    void DefaultItemIdentifiers(QStringList& identifiers) override;
    std::unique_ptr<QAction> ItemForItemIdentifier(const QString& identifier) override;

    bool Attach();
    void Detach();

    // Only an item on the bar takes the state, and only then is it remembered.
    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableUndoSnap(bool enable);
    void EnableAutoMove(bool enable);
    // Not remembered.
    void EnableNew(bool enable);
    void EnableSelect(bool enable);

    bool undoEnabled = true;
    bool redoEnabled = true;
    bool undoSnapEnabled = true;
    bool autoMoveEnabled = true;

private:
    void Enable(const char* name, bool enable, bool* remembered);
};

// The climb-mode picture by the setting "climbmode".
const char* ClimbImage();
