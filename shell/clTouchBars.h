// The touch bars of the game-list window and the play window, as the in-memory model: no
// hardware shows them here, but they are filled and driven as a real one would be.
#pragma once

#include "library/ui/clTouchBar.h"

class clMainTouchBar : public clTouchBar {
public:
    void DefaultItemIdentifiers(QStringList& identifiers) override;
    void AllowedItemIdentifiers(QStringList& identifiers) override;
    std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier) override;

    // Creates the bar with the automatic customise item, the window answering for its items.
    bool Attach(platform::TouchBarDelegate* window);
    void Detach() { Destroy(); }
    void UpdateClimbIcon();
};

class clGameTouchBar : public clTouchBar {
public:
    void DefaultItemIdentifiers(QStringList& identifiers) override;
    void AllowedItemIdentifiers(QStringList& identifiers) override;
    QString EscapeItemIdentifier() override;
    std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier) override;

    bool Attach(platform::TouchBarDelegate* window);
    void Detach() { Destroy(); }

    // The state is remembered whether or not the bar holds the item.
    void EnableUndo(bool enable);
    void EnableRedo(bool enable);
    void EnableUndoSnap(bool enable);
    void EnableAutoMove(bool enable);
    void EnableNew(bool enable);
    void EnableSelect(bool enable);

    bool undoEnabled = true;
    bool redoEnabled = true;
    bool undoSnapEnabled = true;
    bool autoMoveEnabled = true;
};
