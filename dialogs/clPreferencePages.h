// The seven pages of the preferences sheet. Each binds its controls on its first visit, loads
// them from the settings at every initialisation and stores them only on OK or Apply.
#pragma once

#include "framework/clAudio.h"
#include "library/core/clTypes.h"
#include "library/ui/clButton.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clListBox.h"
#include "library/ui/clPopupList.h"
#include "library/ui/clPropertySheet.h"
#include "library/ui/clStaticText.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KWBPreferencesDialog;
class clPreferencesDialog;

// What the pages ask of windows that live above or beside this folder (the game list's add
// and busy windows, its items) and of the sound player. main.cpp installs the real ones; an
// empty one does without (an add window that is missing is never confirmed).
struct clPreferencesHooks {
    // The add window: true with the typed name in the buffer when it was confirmed.
    std::function<bool(QWidget* parent, char* name, u32 length)> addName;
    // The add-games window over the table's names: sets favourite[i] for each game picked.
    std::function<bool(QWidget* parent, u32 count, const char* const* names, bool* favourite)> addGames;
    // The busy window with its text while a long step runs; the returned call closes it.
    std::function<std::function<void()>(QWidget* parent, const char* text)> showBusy;
    // The game list's item of table entry index takes the favourite flag.
    std::function<void(u32 index, bool favourite)> setListFavourite;
};
void SetPreferencesHooks(clPreferencesHooks hooks);
const clPreferencesHooks& PreferencesHooks();

// The sound player as the Audio page uses it; tests record the calls.
struct clAudioPageSound {
    std::function<bool(u32 index, char* buffer, u32 size)> getSoundFile;
    std::function<void(u32 index, const char* path)> setSoundFile;
    std::function<void(u32 index)> clearSound;
    std::function<const char*(u32 index)> defaultSoundFile;
    std::function<void(const char* path)> play;
};
// The global sound player's; SetAudioPageSound with an empty struct brings it back.
void SetAudioPageSound(clAudioPageSound sound);

class clFileNavigation;

// Runs the panel; a chosen path that does not fit a 1024-byte field with its NUL is refused
// with a message on the window, never cut into another file's name.
std::optional<QString> ChooseFittingPath(clFileNavigation& panel, QWidget* window);

// Every game group of the current player goes back to the global background (kind 0), then
// the current background becomes the saved one.
void ApplyGlobalBackgroundToAllGames();

// What every page shares: bound once, the controller whose outlets it uses.
class clPreferencePage : public clPropertyPage {
public:
    void SetController(KWBPreferencesDialog* controller) { fController = controller; }
    bool IsBound() const { return fBound; }

protected:
    // The base step, "page" := index; true when the controls are bound (binding them first
    // through Bind when this is the first visit with a controller).
    bool Enter(clPropertySheet* sheet, u32 index);
    virtual void Bind() = 0;
    // The window the page's panels and questions go on.
    QWidget* Window() const;

    KWBPreferencesDialog* fController = nullptr;
    bool fBound = false;
};

class clOptionsPage : public clPreferencePage {
public:
    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

private:
    void Bind() override;

    clCheckBox autosave;
    clCheckBox prompt;
    clCheckBox confirm;
    clEditBox played;
    clEditBox recent;
};

class clInterfacePage : public clPreferencePage {
public:
    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

private:
    void Bind() override;

    clCheckBox statusbar;
    clCheckBox timer;
    clCheckBox datetime;
    clCheckBox blockdrag;
    clCheckBox autoscroll;
    clCheckBox toolbar;
    clCheckBox helpcenter;
};

class clGraphicsPage : public clPreferencePage {
public:
    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

private:
    void Bind() override;
    // The limits of the chosen preset ("custom" leaves them).
    void ReadTileSize();

    clPopupList tiles;
    clPopupList abstract;
    clPopupList tilesize;
    clCheckBox animate;
    clCheckBox animatedeals;
    clCheckBox animateundo;
    u32 minWidth = 0;
    u32 minHeight = 0;
    u32 maxWidth = 0;
    u32 maxHeight = 0;
};

class clBackgroundPage : public clPreferencePage {
public:
    clBackgroundPage();

    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

    void ChooseColour();
    void SetColour(u32 rgb);
    void Browse();
    void DefaultButton();
    void GlobalButton();
    u32 Colour() const { return colour; }

private:
    void Bind() override;
    // Exactly the button of the kind on (none for a kind outside 0-4).
    void ShowKind(i64 kind);
    // The picture list, colour, browse and global buttons as the kind wants them.
    void EnableFor(i64 kind);
    void SelectPicture(const char* file);
    i64 CheckedKind() const;

    std::array<clCheckBox, 5> kinds;
    clPopupList image;
    clButton colorbutton;
    clButton browsebutton;
    clButton defaultbutton;
    clButton globalbutton;
    i32 kind = 0;
    u32 colour = 0;
};

class clAudioPage : public clPreferencePage {
public:
    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

    void ShowSelected();
    void Preview();
    void Browse();
    void Reset();
    void ResetAll();

private:
    void Bind() override;
    void EnableBySound();
    void ResetEntry(u32 index);

    clCheckBox sound;
    clPopupList type;
    clCheckBox enable;
    clStaticText file;
    clButton preview;
    clButton browse;
    clButton reset;
    clButton resetall;
    u32 selected = 0;
    std::array<bool, clAudio::kSoundCount> changed {};
    std::array<bool, clAudio::kSoundCount> enabled {};
    std::array<std::array<char, 1024>, clAudio::kSoundCount> files {};
};

class clPlayersPage : public clPreferencePage {
public:
    void SetSheet(clPreferencesDialog* sheet) { fSheet = sheet; }

    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

    void LoadFields();
    void StoreFields();
    void AddPlayer();
    void DeletePlayer();
    void Detach() { player.Detach(); }
    QString SelectedPlayer() const { return player.GetSelectedText(); }

private:
    void Bind() override;

    clPreferencesDialog* fSheet = nullptr;
    clListBox player;
    clEditBox name;
    clEditBox location;
    clEditBox address;
    clEditBox timeout;
    clButton deleteplayer;
};

class clFavoritesPage : public clPreferencePage {
public:
    void SetSheet(clPreferencesDialog* sheet) { fSheet = sheet; }

    void OnInitPage(clPropertySheet* sheet) override;
    bool UpdateControls() override;
    bool OnAccept() override;

    void Load();
    void AddGame();
    void DeleteGame();
    void ResetDefaults();
    void Detach() { games.Detach(); }

private:
    void Bind() override;
    void Refill();

    clPreferencesDialog* fSheet = nullptr;
    clMultiSelectListBox games;
    clButton deletegame;
    bool changed = false;
    u32 gameCount = 0;
    std::vector<const char*> names;
    std::unique_ptr<bool[]> favourite;
    std::unique_ptr<bool[]> stored;
    std::vector<u32> selection;
};
