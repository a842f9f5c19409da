// The Audio page: the sounds switch and the thirteen event files, edited as copies and handed
// to the sound player only when accepted.
#include "dialogs/clPreferencePages.h"
#include "dialogs/clPreferencesDialog.h"
#include "library/core/clSound.h"
#include "library/ui/clFileNavigation.h"
#include "shell/clSettings.h"

#include <cstring>

namespace {

// The position is the event's index everywhere: the row in the pop-up, the slot in the page's
// arrays and the number given to the sound functions. "Tile" is 4 in all of them, so the order
// must match the player's.
constexpr const char* kEvents[clAudio::kSoundCount] = { "Startup", "Error", "Warning", "Shuffle", "Tile",
    "Block", "Select", "Remove", "Replace", "Victory", "Complete", "Loss", "Stuck" };

clAudioPageSound GlobalSound()
{
    return {
        [](u32 index, char* buffer, u32 size) { return gAudio.GetSoundFile(index, buffer, size); },
        [](u32 index, const char* path) { gAudio.SetSoundFile(index, path); },
        [](u32 index) { gAudio.ClearSound(index); },
        [](u32 index) { return clAudio::DefaultSoundFile(index); },
        [](const char* path) { PlaySoundFile(path, 1.0); },
    };
}

// Built on first use and shared by every audio page, so a replacement made through
// SetAudioPageSound reaches them all.
clAudioPageSound& Sound()
{
    static clAudioPageSound sound = GlobalSound();
    return sound;
}

// A null path becomes an empty one. strncpy adds no terminator when the source fills its limit, so
// the last byte is set by hand and at most 1023 bytes of path remain.
void CopyPath(std::array<char, 1024>& to, const char* from)
{
    std::strncpy(to.data(), from ? from : "", to.size() - 1);
    to.back() = '\0';
}

} // namespace

// A value without getSoundFile restores the real player. Only that member is tested, so a
// replacement has to supply the other four as well.
void SetAudioPageSound(clAudioPageSound sound)
{
    Sound() = sound.getSoundFile ? std::move(sound) : GlobalSound();
}

void clAudioPage::Bind()
{
    sound.Initialize(fController->outlet("sound"));
    type.Initialize(fController->outlet("type"));
    enable.Initialize(fController->outlet("enable"));
    file.Initialize(fController->outlet("file"));
    preview.Initialize(fController->outlet("preview"));
    browse.Initialize(fController->outlet("browse"));
    reset.Initialize(fController->outlet("reset"));
    resetall.Initialize(fController->outlet("resetall"));
}

void clAudioPage::OnInitPage(clPropertySheet* sheet)
{
    if (!Enter(sheet, 4))
        return;
    sound.SetCheck(gSettings.sounds);
    type.RemoveAll();
    for (const char* name : kEvents)
        type.AddItem(name);
    selected = 0;
    type.SelectIndex(0);
    // Each event starts unmarked, with its path copied into the page and the result of
    // getSoundFile as its on or off state. The first byte is cleared beforehand so that the buffer
    // reads as an empty path if nothing is written.
    for (u32 i = 0; i < clAudio::kSoundCount; ++i) {
        changed[i] = false;
        files[i][0] = '\0';
        enabled[i] = Sound().getSoundFile(i, files[i].data(), u32(files[i].size()));
    }
    ShowSelected();
    EnableBySound();
}

// With sounds off, everything that edits a single event is disabled, but Reset All stays
// available.
void clAudioPage::EnableBySound()
{
    const bool on = sound.IsChecked();
    for (clControl* control : std::initializer_list<clControl*> { &type, &enable, &file, &preview, &browse, &reset })
        on ? control->Enable() : control->Disable();
    resetall.Enable();
}

void clAudioPage::ShowSelected()
{
    i32 index = -1;
    if (type.GetSelectedIndex(index) && index >= 0 && u32(index) < clAudio::kSoundCount)
        selected = u32(index);
    enable.SetCheck(enabled[selected]);
    file.SetText(files[selected].data());
}

bool clAudioPage::UpdateControls()
{
    i32 index = -1;
    if (type.GetSelectedIndex(index) && index >= 0 && u32(index) < clAudio::kSoundCount)
        selected = u32(index);
    if (enabled[selected] != enable.IsChecked()) {
        enabled[selected] = enable.IsChecked();
        changed[selected] = true;
    }
    EnableBySound();
    ShowSelected();
    // Apply is offered when the switch differs from the live setting or an event is marked.
    // Flipping the switch back withdraws it again, while a mark lasts until OnAccept or a new
    // OnInitPage.
    bool any = sound.IsChecked() != gSettings.sounds;
    for (bool mark : changed)
        any = any || mark;
    EnableApply(any);
    return true;
}

// An unbound page has nothing to hand over and accepts at once. Otherwise only marked events reach
// the player, and each mark is cleared so that a second accept does not write the same event
// again.
bool clAudioPage::OnAccept()
{
    if (!fBound)
        return true;
    gSettings.sounds = sound.IsChecked();
    for (u32 i = 0; i < clAudio::kSoundCount; ++i) {
        if (!changed[i])
            continue;
        if (enabled[i])
            Sound().setSoundFile(i, files[i].data());
        else
            Sound().clearSound(i);
        changed[i] = false;
    }
    EnableApply(false);
    return true;
}

// Plays the page's copy of the path, so a newly chosen file can be heard before it is accepted.
void clAudioPage::Preview()
{
    if (fBound && selected < clAudio::kSoundCount)
        Sound().play(files[selected].data());
}

void clAudioPage::Browse()
{
    if (!fBound || selected >= clAudio::kSoundCount)
        return;
    clFileChooseDialog panel;
    // The sound player here plays WAV files only.
    panel.SetFileTypes({ QStringLiteral("wav") });
    const std::optional<QString> path = ChooseFittingPath(panel, Window());
    if (!path)
        return;
    // Choosing a file also switches the event on. Without a path the function has already returned
    // and the entry is untouched.
    CopyPath(files[selected], path->toUtf8().constData());
    enabled[selected] = true;
    changed[selected] = true;
    ShowSelected();
}

// An event with no standard file, or whose path is already the standard one, is left unmarked, so
// OnAccept does not write it needlessly.
void clAudioPage::ResetEntry(u32 index)
{
    const char* standard = Sound().defaultSoundFile(index);
    if (!standard || std::strcmp(files[index].data(), standard) == 0)
        return;
    CopyPath(files[index], standard);
    enabled[index] = true;
    changed[index] = true;
}

void clAudioPage::Reset()
{
    if (!fBound || selected >= clAudio::kSoundCount)
        return;
    ResetEntry(selected);
    ShowSelected();
}

void clAudioPage::ResetAll()
{
    if (!fBound)
        return;
    for (u32 i = 0; i < clAudio::kSoundCount; ++i)
        ResetEntry(i);
    ShowSelected();
}
