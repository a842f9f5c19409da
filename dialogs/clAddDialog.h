// The sheets that add: one name (a player) and one or more games (favourites), and the
// floating busy window shown while long work runs.
#pragma once

#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clListBox.h"
#include "library/ui/clStaticText.h"

#include <QString>

#include <memory>
#include <optional>

class clWindow;

class KWBAddDialog : public KWBDialog {
public:
    QWidget* name() const { return Outlet<QWidget>("name"); }
    QWidget* cancel() const { return Outlet<QWidget>("cancel"); }
    QWidget* add() const { return Outlet<QWidget>("add"); }
    // Why the typed name cannot be a player's.
    QWidget* message() const { return Outlet<QWidget>("message"); }
};

// Asks for a player's name; the name is checked as every player name is, and a refusal is shown
// under the field instead of accepting.
class clAddDialog : public clSheet {
public:
    bool Run(QWidget* parent);
    bool Run(const clWindow& parent);
    // The accepted name, cut to the buffer and terminated; nothing for a null buffer or size 0.
    void GetName(char* buffer, u32 size) const;
    // The name shown when the sheet opens.
    void SetName(const char* text);

    void OnInit() override;
    bool OnAccept() override;
    void TextFieldChanged(QObject* sender) override;

private:
    void UpdateAdd();

    std::shared_ptr<KWBAddDialog> fController;
    clEditBox fName;
    clButton fAdd;
    clStaticText fMessage;
    char name[64] = "";
};

class KWBAddGamesDialog : public KWBDialog {
public:
    QWidget* games() const { return Outlet<QWidget>("games"); }
    QWidget* cancel() const { return Outlet<QWidget>("cancel"); }
    QWidget* add() const { return Outlet<QWidget>("add"); }
};

// Offers the games not yet added; every chosen name (and every entry of that name) is marked.
class clAddGamesDialog : public clSheet {
public:
    // The caller's arrays, not owned; ignored for a count of 0 or a null array.
    void SetGames(u32 newCount, const char* const* newNames, bool* newAdded);
    bool Run(QWidget* parent);
    bool Run(const clWindow& parent);

    void OnInit() override;
    bool OnAccept() override;
    bool OnCancel() override;
    void TableSelectionChanged(QObject* sender) override;

private:
    std::shared_ptr<KWBAddGamesDialog> fController;
    clMultiSelectListBox fGames;
    clButton fAdd;
    u32 count = 0;
    const char* const* names = nullptr;
    bool* added = nullptr;
};

class KWBBusyDialog : public KWBDialog {
public:
    QWidget* label() const { return Outlet<QWidget>("label"); }
    QWidget* progress() const { return Outlet<QWidget>("progress"); }
};

// Shown by Open, floating over the other windows while the work runs; the destructor closes it.
class clBusyDialog : public clUtility {
public:
    ~clBusyDialog() override;

    bool Open(const char* text = nullptr);
    bool Open(const QString& text);
    void SetLabel(const char* text);
    void SetLabel(const QString& text);

    void OnInit() override;

private:
    std::shared_ptr<KWBBusyDialog> fController;
    clStaticText fLabel;
    std::optional<QString> fText;
};
