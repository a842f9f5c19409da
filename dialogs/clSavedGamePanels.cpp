/*
 * Runs the open and save panels for saved games and hands the chosen path back in the caller's
 * buffer. Opening builds a new panel each time, while saving reuses one static panel, created on
 * first use and given its parent, file type and name again on each run. The save path goes through
 * a local buffer first, so the caller's buffer is written only once the overwrite question is
 * settled.
 */
#include "dialogs/clSavedGamePanels.h"

#include "library/ui/clFileNavigation.h"
#include "shell/clInterface.h"
#include "shell/clShellWindows.h"

#include <QFileDialog>
#include <QFileInfo>

#include <cstring>

namespace {

const char* const kSavedGameType = "vozk";

// One panel for the whole run, so that it opens where the player saved last.
clFileSaveDialog& SavePanel()
{
    static clFileSaveDialog panel;
    return panel;
}

bool CopyPath(const char* chosen, char* path, u32 size)
{
    const size_t length = std::strlen(chosen);
    // The terminator needs a byte too: a size of 8 takes at most 7 characters.
    if (length >= size)
        return false;
    std::memcpy(path, chosen, length + 1);
    return true;
}

} // namespace

bool ChooseSavedGameToOpen(char* path, u32 size)
{
    clFileChooseDialog panel;
    if (!panel.Create())
        return false;
    panel.SetFileTypes({ QString::fromLatin1(kSavedGameType) });
    return panel.RunForPath(path, size);
}

bool ChooseSavedGameToSave(const char* proposed, char* path, u32 size)
{
    clFileSaveDialog& panel = SavePanel();
    if (!panel.GetPanel() && !panel.Create())
        return false;
    // The overwrite question is ours, asked on the play window like every other.
    panel.GetPanel()->setOption(QFileDialog::DontConfirmOverwrite, true);
    panel.SetParent(gPlayWindow);
    panel.SetFileTypes({ QString::fromLatin1(kSavedGameType) });
    panel.SetFileType(kSavedGameType);
    panel.SetFileName(proposed ? proposed : "");
    char chosen[1024] = {};
    if (!panel.RunForPath(chosen, u32(sizeof chosen)))
        return false;
    if (QFileInfo::exists(QString::fromUtf8(chosen))
        && !gInterface.Ask("Do you want to overwrite the existing file?", &gPlayWindow))
        return false;
    return CopyPath(chosen, path, size);
}
