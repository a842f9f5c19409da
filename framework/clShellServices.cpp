/*
 * Gives each shell service a default answer that does nothing, and holds the one set of services
 * installed for the program. A shell or a test overrides what it provides, and whatever it leaves
 * out falls back to the answers here. Callers go through one accessor, which turns to a plain
 * default object while none is installed.
 */
#include "framework/clShellServices.h"

namespace {

std::shared_ptr<clShellServices>& Installed()
{
    static std::shared_ptr<clShellServices> services;
    return services;
}

} // namespace

clShellServices::~clShellServices() = default;

bool clShellServices::Ask(const char*)
{
    return false;
}

// The number behind the pointer is left as it was, so callers must look at the result first.
bool clShellServices::ChooseDeal(u32*)
{
    return false;
}

bool clShellServices::ChooseOpenFile(char*, u32)
{
    return false;
}

bool clShellServices::ChooseSaveFile(const char*, char*, u32)
{
    return false;
}

void clShellServices::ShowMessage(const char*) { }
void clShellServices::SetWindowTitle(const char*) { }
void clShellServices::SetStatusText(const char*) { }
void clShellServices::SetPaneText(u32, const char*) { }
void clShellServices::ClearStatusPanes() { }
void clShellServices::AddStatusPane(const char*) { }
void clShellServices::AddClockPane() { }
void clShellServices::RefreshWindows() { }
void clShellServices::HideMenuItem(const char*, const char*, bool) { }

bool clShellServices::IsCommandKeyDown()
{
    return false;
}

void clShellServices::OpenHelp(const char*) { }
void clShellServices::RequestLaunch(const char*, const char*) { }
void clShellServices::CloseGameWindow() { }

clGameChoices::Choice clShellServices::EndDialog(clDealGame&, const char*, u32*)
{
    return kClosed;
}

clGameChoices::Choice clShellServices::StuckSheet(bool, const char*)
{
    return kResign;
}

void clShellServices::Statistics(clDealGame&) { }

void SetShellServices(std::shared_ptr<clShellServices> services)
{
    Installed() = std::move(services);
}

// The reference shares no ownership: do not keep it past a call that installs other services.
clShellServices& ShellServices()
{
    // Without services every answer is "no".
    static clShellServices none;
    return Installed() ? *Installed() : none;
}

std::shared_ptr<clShellServices> InstalledShellServices()
{
    return Installed();
}
