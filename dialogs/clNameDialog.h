// The window that asks for the first player's name when the preferences hold no player.
#pragma once

#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clStaticText.h"

#include <QString>

#include <memory>

class KWBNameDialog : public KWBDialog {
public:
    QWidget* player() const { return Outlet<QWidget>("player"); }
    QWidget* quit() const { return Outlet<QWidget>("quit"); }
    QWidget* play() const { return Outlet<QWidget>("play"); }
    // The line under the field that says why a name cannot be taken.
    QWidget* message() const { return Outlet<QWidget>("message"); }
};

class clNameDialog : public clDialog {
public:
    ~clNameDialog() override;

    // Shows the window application-modal; true when the user chose Play with a name that can
    // be taken.
    bool Run();
    // The typed name, or "Player" when the field holds none; cut at a character boundary and
    // terminated. Nothing for a null destination or a length of 0.
    void GetName(char* destination, u32 length) const;
    // Run, then GetName: the form the settings take as their name asker.
    static bool Ask(char* destination, u32 length);

    void OnInit() override;
    bool OnAccept() override;
    void TextFieldChanged(QObject* sender) override;

private:
    void ShowVerdict();

    std::shared_ptr<KWBNameDialog> fController;
    clEditBox fPlayer;
    clButton fPlay;
    clStaticText fMessage;
};

// The login name of the account the program runs under, empty when it has none.
QString AccountUserName();
