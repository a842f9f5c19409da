// The General and Interface pages, and what every page shares.
#include "dialogs/clPreferencePages.h"
#include "dialogs/clPreferencesDialog.h"
#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <QIntValidator>

#include <algorithm>

namespace {

// The one set of hooks behind both the setter and the getter. As a function-local static it is
// built on first use, so it does not depend on the order in which files are initialised.
clPreferencesHooks& Hooks()
{
    static clPreferencesHooks hooks;
    return hooks;
}

// The sizes of the Most Played and Most Recent groups: a negative count means none, and more
// than this many is the whole list anyway.
constexpr i32 kMaxGroupSize = 999;

// Clamps to 0 through kMaxGroupSize: -3 gives 0, 20 stays 20 and 1500 gives 999.
u32 GroupSize(i64 value)
{
    return u32(std::clamp<i64>(value, 0, kMaxGroupSize));
}

// An edit box's group size, or the fallback when the box cannot be read.
u32 NumberOf(const clEditBox& box, u32 fallback)
{
    i32 value = 0;
    return box.GetInt(value) ? GroupSize(value) : fallback;
}

// Compares the clamped number, as that is what would be stored: 1500 in the box against a stored
// 999 is no change. A box that cannot be read counts as unchanged.
bool Differs(const clEditBox& box, u32 stored)
{
    i32 value = 0;
    return box.GetInt(value) && GroupSize(value) != stored;
}

void BindGroupSize(clEditBox& box, QWidget* field)
{
    box.Initialize(field);
    // The validator is a child of the field, so Qt deletes it with the field. It still lets an
    // empty field stand while typing, which is why readers must handle a failed GetInt and clamp
    // for themselves.
    if (QLineEdit* edit = box.GetField())
        edit->setValidator(new QIntValidator(0, kMaxGroupSize, edit));
}

} // namespace

void SetPreferencesHooks(clPreferencesHooks hooks)
{
    // Replaces the whole set at once: a hook left empty in the new set is empty afterwards,
    // whatever was there before.
    Hooks() = std::move(hooks);
}

const clPreferencesHooks& PreferencesHooks()
{
    return Hooks();
}

bool clPreferencePage::Enter(clPropertySheet* sheet, u32 index)
{
    // The base step and the page number come first, even when there is no controller. Binding
    // happens on the first entry that has one; without it the result is false and the caller must
    // leave its controls alone.
    clPropertyPage::OnInitPage(sheet);
    gSettings.page = index;
    if (!fBound && fController) {
        Bind();
        fBound = true;
    }
    return fBound;
}

QWidget* clPreferencePage::Window() const
{
    return fController ? fController->window() : nullptr;
}

void clOptionsPage::Bind()
{
    autosave.Initialize(fController->outlet("autosave"));
    prompt.Initialize(fController->outlet("prompt"));
    confirm.Initialize(fController->outlet("confirm"));
    BindGroupSize(played, fController->outlet("played"));
    BindGroupSize(recent, fController->outlet("recent"));
}

void clOptionsPage::OnInitPage(clPropertySheet* sheet)
{
    if (!Enter(sheet, 0))
        return;
    autosave.SetCheck(gSettings.autoSave);
    prompt.SetCheck(gSettings.prompt);
    confirm.SetCheck(gSettings.confirm);
    // A value stored out of range (an older file, a damaged one) shows as what it means.
    played.SetInt(GroupSize(i32(gSettings.played)));
    // The cast makes the bit pattern 0xFFFFFFFF read as -1, which GroupSize turns into 0; widened
    // as unsigned it would come out as 999.
    recent.SetInt(GroupSize(i32(gSettings.recent)));
}

bool clOptionsPage::UpdateControls()
{
    // Each control is compared with the live setting, so putting an edit back by hand turns Apply
    // off again.
    EnableApply(autosave.IsChecked() != gSettings.autoSave || prompt.IsChecked() != gSettings.prompt
        || confirm.IsChecked() != gSettings.confirm || Differs(played, gSettings.played)
        || Differs(recent, gSettings.recent));
    return true;
}

bool clOptionsPage::OnAccept()
{
    // A page that was never visited has unbound controls; storing from them would overwrite
    // settings the user never saw. It reports success so that it does not hold up the sheet.
    if (!fBound)
        return true;
    gSettings.autoSave = autosave.IsChecked();
    gSettings.prompt = prompt.IsChecked();
    gSettings.confirm = confirm.IsChecked();
    // A box that cannot be read stores 0, an empty group.
    gSettings.played = NumberOf(played, 0);
    gSettings.recent = NumberOf(recent, 0);
    gInterface.RefreshWindows();
    EnableApply(false);
    return true;
}

void clInterfacePage::Bind()
{
    statusbar.Initialize(fController->outlet("statusbar"));
    timer.Initialize(fController->outlet("timer"));
    datetime.Initialize(fController->outlet("datetime"));
    blockdrag.Initialize(fController->outlet("blockdrag"));
    autoscroll.Initialize(fController->outlet("autoscroll"));
    toolbar.Initialize(fController->outlet("toolbar"));
    helpcenter.Initialize(fController->outlet("helpcenter"));
}

void clInterfacePage::OnInitPage(clPropertySheet* sheet)
{
    if (!Enter(sheet, 1))
        return;
    statusbar.SetCheck(gSettings.statusBar);
    timer.SetCheck(gSettings.showTimer);
    datetime.SetCheck(gSettings.dateTime);
    blockdrag.SetCheck(gSettings.blockDrag);
    autoscroll.SetCheck(gSettings.autoScroll);
    // Qt has one toolbar style here: the box stays hidden, its value is kept.
    toolbar.SetCheck(gSettings.disableUnified);
    helpcenter.SetCheck(gSettings.help);
}

bool clInterfacePage::UpdateControls()
{
    EnableApply(statusbar.IsChecked() != gSettings.statusBar || timer.IsChecked() != gSettings.showTimer
        || datetime.IsChecked() != gSettings.dateTime || blockdrag.IsChecked() != gSettings.blockDrag
        || autoscroll.IsChecked() != gSettings.autoScroll || toolbar.IsChecked() != gSettings.disableUnified
        || helpcenter.IsChecked() != gSettings.help);
    return true;
}

bool clInterfacePage::OnAccept()
{
    if (!fBound)
        return true;
    // Taken before the setting is overwritten, because the tiles are reloaded only when the status
    // bar is switched on or off.
    const bool oldStatusBar = gSettings.statusBar;
    gSettings.statusBar = statusbar.IsChecked();
    gSettings.showTimer = timer.IsChecked();
    gSettings.dateTime = datetime.IsChecked();
    gSettings.blockDrag = blockdrag.IsChecked();
    gSettings.autoScroll = autoscroll.IsChecked();
    gSettings.disableUnified = toolbar.IsChecked();
    gSettings.help = helpcenter.IsChecked();
    // Clears the clock text at once when the timer is switched off, so the last time does not stay
    // on show.
    if (!gSettings.showTimer)
        gInterface.SetClockText("");
    if (gSettings.statusBar != oldStatusBar)
        gDisplay.ReloadTiles();
    // The windows and the game are refreshed after all the settings are stored, so they draw with
    // the new values.
    gInterface.RefreshWindows();
    if (gCurrentGame)
        gCurrentGame->Refresh();
    EnableApply(false);
    return true;
}
