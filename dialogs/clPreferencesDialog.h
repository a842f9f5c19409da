// The preferences sheet: seven pages over the current player's settings, stored by OK or Apply.
#pragma once

#include "dialogs/clPreferencePages.h"
#include "library/ui/clPropertySheet.h"

#include <QPointer>

#include <array>
#include <memory>
#include <string>

class QColorDialog;
class clWindow;
struct clInterfaceHooks;

class KWBPreferencesDialog : public KWBPropertySheet {
    Q_OBJECT
public:
    clPreferencesDialog* preferencesdialog() const { return preferencesdialog_; }
    void setPreferencesdialog(clPreferencesDialog* dialog) { preferencesdialog_ = dialog; }

    template <class T = QWidget> T* outlet(const char* name) const { return Outlet<T>(name); }
    // The colour panel's action: the Background page takes the colour.
    void changeColor(QObject* sender);

private:
    clPreferencesDialog* preferencesdialog_ = nullptr;
};

class clPreferencesDialog : public clPropertySheet {
public:
    clPreferencesDialog();
    ~clPreferencesDialog() override;

    void Run(clWindow* parent);
    void Run(QWidget* parent);

    void Close() override;
    void OnInit() override;
    bool OnAccept() override;
    void UpdateControls() override;
    void ButtonPressed(QObject* sender) override;
    void PopupValueChanged(QObject* sender) override;
    void TextFieldChanged(QObject* sender) override;
    void TableSelectionChanged(QObject* sender) override;
    void Apply();

    // The Players page names the player accepting should switch to; the switch waits until
    // every visited page has stored, so no page writes the old player's edits into the new
    // player's groups.
    void SetPendingPlayer(const QString& name) { fPendingPlayer = name; }
    // Before an added player becomes current: every visited page stores its edits for the
    // player they were made for, and no switch stays pending. False when a page refused.
    bool StoreBeforeNewPlayer();
    // The one colour panel of this sheet, made on first use.
    QColorDialog* ColourPanel();
    clBackgroundPage& Background() { return background; }
    KWBPreferencesDialog* Controller() const { return fController.get(); }

private:
    // Every visited page stores; false when a page refused.
    bool StoreVisitedPages();
    // The visited pages store, then the pending player switch; false when a page refused.
    bool StorePages();
    void SwitchPlayer();
    bool Is(QObject* sender, const char* outlet) const;
    std::array<clPreferencePage*, 7> Pages()
    {
        return { &general, &interface, &graphics, &background, &audio, &players, &favorites };
    }

    std::shared_ptr<KWBPreferencesDialog> fController;
    clOptionsPage general;
    clInterfacePage interface;
    clGraphicsPage graphics;
    clBackgroundPage background;
    clAudioPage audio;
    clPlayersPage players;
    clFavoritesPage favorites;
    QString fPendingPlayer;
    // A child of the sheet's window: it goes with the window.
    QPointer<QColorDialog> fColourPanel;
};

// The hub's Preferences and Legend hooks (main.cpp installs them before SetHooks).
void InstallPreferencesHooks(clInterfaceHooks& hooks);
