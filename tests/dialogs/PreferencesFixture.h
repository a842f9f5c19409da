// Shared by the preferences and option-sheet tests: two stored players, the game table, a
// recording current game, a parent window and helpers that drive controls as a player does.
#pragma once

#include "dialogs/clPreferencesDialog.h"
#include "dialogs/clPromptDialog.h"
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "library/core/clPrefKey.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"
#include "platform/Preferences.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace prefstest {

// Gives preferences tests a known world and a way to work the sheet as a player would. SetUp wipes
// the stored preferences, creates Ann and Bob, makes Ann current and installs hooks; TearDown
// undoes this and wipes again. RunSheet opens the sheet and passes it to the test's body, which
// uses the free helpers to operate controls. What the recording game and the URL hook are asked to
// do lands in one static list, which SetUp empties last so that a test sees only its own calls.
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The current game: records what the pages ask of it; switching players as the real games do.
class RecordingGame : public clGame {
public:
    explicit RecordingGame(bool list)
        : fList(list)
    {
    }
    bool IsGameList() override { return fList; }
    void Refresh() override { Calls().push_back("Refresh"); }
    void RefreshList() override { Calls().push_back("RefreshList"); }
    // The order matters: the outgoing player's settings are saved while that player is still
    // current, and the new player's are loaded only after the switch. Saving after SetPlayer would
    // store Ann's values under Bob.
    void SelectPlayer(const char* player) override
    {
        Calls().push_back(std::string("SelectPlayer ") + player);
        gSettings.SavePlayer();
        gSettings.SetPlayer(player);
        gSettings.LoadPlayer();
    }

private:
    bool fList;
};

// A missing widget, or a null window, is recorded as a failure and comes back as null; the test
// itself goes on.
template <class T = QWidget> T* Find(QWidget* window, const char* name)
{
    T* widget = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

inline void Click(QWidget* window, const char* name)
{
    if (auto* button = Find<QAbstractButton>(window, name))
        button->click();
}

inline void ShowTab(QWidget* window, const char* tab)
{
    auto* pages = Find<QTabWidget>(window, "pages");
    if (QWidget* item = Find(window, tab))
        pages->setCurrentWidget(item);
}

// Picks the item as the user does: the list's activated signal is what sends the action.
inline void Choose(QWidget* window, const char* popup, const QString& item)
{
    auto* box = Find<QComboBox>(window, popup);
    // findText gives -1 for an item that is not in the list; the assertion then leaves this helper
    // before anything is chosen.
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << popup << " " << item.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so it is
    // sent by hand.
    emit box->activated(index);
}

inline void Type(QWidget* window, const char* name, const QString& text)
{
    auto* field = Find<QLineEdit>(window, name);
    field->selectAll();
    field->del();
    // Unlike setText, insert honours the field's validator, so text that a player could not enter
    // is not forced in. An empty text just leaves the field cleared.
    field->insert(text);
}

inline void SelectRow(QWidget* window, const char* table, const QString& text)
{
    auto* view = Find<QTableView>(window, table);
    // Compares the text of the first column and takes the first row that matches; without a match
    // the test fails and the selection stays as it was.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data().toString() == text) {
            view->selectRow(row);
            return;
        }
    }
    ADD_FAILURE() << "no row " << text.toStdString();
}

// Reads a flag straight from the stored preferences, bypassing gSettings, to show what was really
// written. If the group cannot be opened, the fallback comes back, so pass the opposite of the
// value expected.
inline bool GroupFlag(const char* player, const char* game, const char* name, bool fallback)
{
    clPrefKey key;
    bool value = fallback;
    const std::string path = std::string("Players\\") + player + "\\" + game;
    if (key.OpenKey(path.c_str()))
        key.GetBool(name, value);
    key.Close();
    return value;
}

class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an earlier run may have left behind, before any player is created.
        Forget();
        fSaved = QDir::currentPath();
        QDir::setCurrent(platform::ResourcesFolder());
        // The table is global and outlives the fixture, so it is built only once per process.
        if (gGameTable.empty())
            BuildGameTable();
        gSettings.ScanTileSets();
        gSettings.FindTileSetIndices();
        gSettings.CreatePlayer("Ann");
        gSettings.CreatePlayer("Bob");
        gSettings.SetPlayer("Ann");
        gSettings.LoadPlayer();
        gSettings.page = 0;
        clInterfaceHooks hooks;
        // Questions go to the real prompt sheet, so a test that triggers one must have a responder
        // queued for it.
        hooks.ask = [](const char* question, QWidget* parent) { return clPromptDialog::Ask(question, parent); };
        // Notes the URL and reports success, so no browser is started.
        hooks.openUrl = [](const QString& url) {
            Calls().push_back("open " + url.toStdString());
            return true;
        };
        gInterface.SetHooks(std::move(hooks));
        Calls().clear();
        fMain.resize(760, 560);
        fMain.show();
    }
    void TearDown() override
    {
        platform::ClearModalResponders();
        // The hooks are global and may capture a test's locals, so they are emptied before the
        // next test.
        SetPreferencesHooks({});
        SetAudioPageSound({});
        gInterface.SetHooks({});
        // The fixture owns the current game made by MakeCurrent; deleting null is harmless when a
        // test made none.
        delete gCurrentGame;
        gCurrentGame = nullptr;
        QDir::setCurrent(fSaved);
        Forget();
    }

    static void Forget()
    {
        const QString file = platform::PreferencesDomain::ApplicationFilePath();
        QDir folder = QFileInfo(file).dir();
        // Removes every file beside the preferences file, not just that one; subfolders stay.
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
        // Reloaded after the files are gone, so that old values held in memory do not survive the
        // wipe.
        platform::PreferencesDomain::Application().Reload();
    }

    void MakeCurrent(bool list)
    {
        delete gCurrentGame;
        gCurrentGame = new RecordingGame(list);
        // Kept equal to what the new game's IsGameList answers.
        gSettings.gameListCurrent = list;
    }

    // One run of the sheet on the main window; the body works it, then ends it itself.
    void RunSheet(const std::function<void(QWidget*)>& body)
    {
        // Shows that the sheet really opened: if Run came back without a modal session, the body's
        // checks would be skipped unnoticed.
        bool answered = false;
        platform::PushModalResponder([&](QWidget* window) {
            answered = true;
            body(window);
        });
        clPreferencesDialog dialog;
        dialog.Run(&fMain);
        EXPECT_TRUE(answered);
        platform::ClearModalResponders();
    }

    QString fSaved;
    QMainWindow fMain;
};

} // namespace prefstest
