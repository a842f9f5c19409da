// The sheet a game shows when no move is left: Undo, Restart, Shuffle or Resign. It asks; the
// game acts on the answer.
#pragma once

#include "framework/clGameHooks.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clStaticText.h"

#include <memory>

class clStuckDialog;

class KWBStuckDialog : public KWBDialog {
public:
    clStuckDialog* stuckdialog() const;

    QWidget* note() const { return Outlet<QWidget>("note"); }
    QWidget* undo() const { return Outlet<QWidget>("undo"); }
    QWidget* restart() const { return Outlet<QWidget>("restart"); }
    QWidget* shuffle() const { return Outlet<QWidget>("shuffle"); }
    QWidget* resign() const { return Outlet<QWidget>("resign"); }

    bool PerformAction(const QString& selector, QObject* sender) override;
};

class clStuckDialog : public clSheet {
public:
    ~clStuckDialog() override;

    // On the parent's window; true once the sheet has closed, whichever button closed it.
    // False without a parent window or when the resource does not load.
    bool Run(clWindow* parent);
    bool Run(QWidget* parent);

    void OnInit() override;
    void CloseWithResult(clGameChoices::Choice answer);

    // Cleared by the game before the run when no shuffle is allowed; notFromHere then says
    // whether it is this position (true) or the game (false) that forbids it.
    bool shufflePermitted = true;
    bool notFromHere = true;
    // A game's own note in place of the one these flags choose; null: the flags decide.
    const char* note = nullptr;
    // The button that closed the sheet: kUndo, kRestart, kShuffle or kResign; kHandled when no
    // button did (the program ending under it), and the game stays as it is.
    clGameChoices::Choice choice = clGameChoices::kHandled;

private:
    std::shared_ptr<KWBStuckDialog> fController;
    clStaticText fNote;
    clButton fShuffle;
};
