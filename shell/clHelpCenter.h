// The Help Center: shown at every launch after the splash and from the Help Center command, with
// a Play button that closes it, links into the help pages and to the web site, and a check box.
#pragma once

#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"

#include <memory>

class KWBHelpCenter : public KWBDialog {
    Q_OBJECT
public:
    QWidget* Link(const char* name) const { return Outlet<QWidget>(name); }
};

class clHelpCenter : public clDialog {
public:
    clHelpCenter() = default;
    ~clHelpCenter() override;

    // Loads "HelpCenter" and runs it modally; nothing when it does not load.
    void Run();
    void OnInit() override;
    // Every link leaves the Help Center open.
    void ButtonPressed(QObject* sender) override;

private:
    std::shared_ptr<KWBHelpCenter> fController;
    std::unique_ptr<clButton> fPlay;
    std::unique_ptr<clCheckBox> fCheck;
};
