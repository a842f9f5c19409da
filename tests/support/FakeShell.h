// A shell whose services a test answers one by one. An entry left empty goes on to the services
// that were installed before the fake (the program's, another fake's), or answers "no" when there
// were none; so a test replaces single services and keeps the rest.
#pragma once

#include "framework/clShellServices.h"

#include <functional>
#include <memory>

namespace tilvora::test {

// Each override tests its own entry at the moment of the call, so a test can set, replace or clear
// an entry while the fake is installed. Clearing one brings back the forwarding.
class FakeShell : public clShellServices {
public:
    // The next services may be null; Next() then falls back to fNone.
    explicit FakeShell(std::shared_ptr<clShellServices> next) : fNext(std::move(next)) { }

    // The entries have the same parameters and results as the methods they stand in for. Whatever
    // an entry captures by reference must live as long as the fake can still be called.
    std::function<bool(const char* question)> ask;
    // An entry with an output parameter has to fill it itself when it answers true; the override
    // passes the pointer on and adds nothing.
    std::function<bool(u32* number)> chooseDeal;
    std::function<bool(char* path, u32 size)> chooseOpenFile;
    std::function<bool(const char* proposed, char* path, u32 size)> chooseSaveFile;
    std::function<void(const char* text)> showMessage;
    std::function<void(const char* title)> setWindowTitle;
    std::function<void(const char* text)> setStatusText;
    std::function<void(u32 pane, const char* text)> setPaneText;
    std::function<void()> clearStatusPanes;
    std::function<void(const char* sample)> addStatusPane;
    std::function<void()> addClockPane;
    std::function<void()> refreshWindows;
    std::function<void(const char* menu, const char* item, bool hidden)> hideMenuItem;
    std::function<bool()> isCommandKeyDown;
    std::function<void(const char* anchor)> openHelp;
    std::function<void(const char* name, const char* path)> requestLaunch;
    std::function<void()> closeGameWindow;
    std::function<Choice(clDealGame& game, const char* title, u32* number)> endDialog;
    std::function<Choice(bool allowShuffle, const char* note)> stuckSheet;
    std::function<void(clDealGame& game)> statistics;

    // An empty std::function converts to false. That test is what makes forwarding work, as
    // calling an empty one would throw std::bad_function_call.
    bool Ask(const char* q) override { return ask ? ask(q) : Next().Ask(q); }
    bool ChooseDeal(u32* n) override { return chooseDeal ? chooseDeal(n) : Next().ChooseDeal(n); }
    bool ChooseOpenFile(char* path, u32 size) override
    {
        return chooseOpenFile ? chooseOpenFile(path, size) : Next().ChooseOpenFile(path, size);
    }
    bool ChooseSaveFile(const char* proposed, char* path, u32 size) override
    {
        return chooseSaveFile ? chooseSaveFile(proposed, path, size) : Next().ChooseSaveFile(proposed, path, size);
    }
    // Both branches return void, so the conditional expression can serve as the whole statement.
    void ShowMessage(const char* text) override { showMessage ? showMessage(text) : Next().ShowMessage(text); }
    void SetWindowTitle(const char* t) override { setWindowTitle ? setWindowTitle(t) : Next().SetWindowTitle(t); }
    void SetStatusText(const char* t) override { setStatusText ? setStatusText(t) : Next().SetStatusText(t); }
    void SetPaneText(u32 pane, const char* t) override
    {
        setPaneText ? setPaneText(pane, t) : Next().SetPaneText(pane, t);
    }
    void ClearStatusPanes() override { clearStatusPanes ? clearStatusPanes() : Next().ClearStatusPanes(); }
    void AddStatusPane(const char* s) override { addStatusPane ? addStatusPane(s) : Next().AddStatusPane(s); }
    void AddClockPane() override { addClockPane ? addClockPane() : Next().AddClockPane(); }
    void RefreshWindows() override { refreshWindows ? refreshWindows() : Next().RefreshWindows(); }
    void HideMenuItem(const char* menu, const char* item, bool hidden) override
    {
        hideMenuItem ? hideMenuItem(menu, item, hidden) : Next().HideMenuItem(menu, item, hidden);
    }
    bool IsCommandKeyDown() override { return isCommandKeyDown ? isCommandKeyDown() : Next().IsCommandKeyDown(); }
    void OpenHelp(const char* anchor) override { openHelp ? openHelp(anchor) : Next().OpenHelp(anchor); }
    void RequestLaunch(const char* name, const char* path) override
    {
        requestLaunch ? requestLaunch(name, path) : Next().RequestLaunch(name, path);
    }
    void CloseGameWindow() override { closeGameWindow ? closeGameWindow() : Next().CloseGameWindow(); }
    Choice EndDialog(clDealGame& game, const char* title, u32* number) override
    {
        return endDialog ? endDialog(game, title, number) : Next().EndDialog(game, title, number);
    }
    Choice StuckSheet(bool allowShuffle, const char* note) override
    {
        return stuckSheet ? stuckSheet(allowShuffle, note) : Next().StuckSheet(allowShuffle, note);
    }
    void Statistics(clDealGame& game) override { statistics ? statistics(game) : Next().Statistics(game); }

private:
    // Returns a reference in either case, so the overrides need no null check of their own.
    clShellServices& Next() { return fNext ? *fNext : fNone; }

    // Shared ownership keeps the earlier services alive after this fake has taken their place.
    // Fakes can be stacked: an entry empty in the second goes to the first, then to the program's
    // services.
    std::shared_ptr<clShellServices> fNext;
    // A plain base object, whose own method bodies give the answers at the end of the chain.
    clShellServices fNone;
};

// Installs a fake over the services installed now and hands it back to fill in.
inline std::shared_ptr<FakeShell> InstallFakeShell()
{
    // The installed services are fetched before the fake replaces them. In the other order the
    // fake would be its own next, and an empty entry would call itself without end.
    auto fake = std::make_shared<FakeShell>(InstalledShellServices());
    SetShellServices(fake);
    // This is the installed object itself, so entries filled in by the caller afterwards take
    // effect at once.
    return fake;
}

// Installs a fake over no services at all: every entry left empty answers "no".
inline std::shared_ptr<FakeShell> InstallBareFakeShell()
{
    // Null cuts the chain here: services installed earlier are not reached, even for entries the
    // test leaves empty.
    auto fake = std::make_shared<FakeShell>(nullptr);
    SetShellServices(fake);
    return fake;
}

} // namespace tilvora::test
