/*
 * Fills the options sheets from the settings and puts the choices back when the player accepts.
 * Run loads the resource the subclass names; OnInit binds the controls, with the base class first
 * because it reads the favourite flag and settles the game name. On OK a subclass copies its
 * controls into its fields or gSettings and then calls the base OnAccept, which calls the virtual
 * WriteGameOptions, so the values must be up to date by then.
 */
#include "dialogs/clGameOptions.h"

#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "library/core/clFormat.h"
#include "library/core/clPrefKey.h"
#include "platform/widgets/ColourWell.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <cstring>

namespace {

QColor ColourOf(u32 rgb)
{
    // 0xFFFF80 becomes red 255, green 255, blue 128; RgbOf packs it back the same way, without the
    // alpha.
    return QColor(int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF));
}

u32 RgbOf(const QColor& colour)
{
    return u32(colour.red() & 0xFF) << 16 | u32(colour.green() & 0xFF) << 8 | u32(colour.blue() & 0xFF);
}

// Opens the game's group for writing, writes and closes it; nothing when it cannot be opened.
template <class Write> void WriteGroup(const char* game, Write write)
{
    clPrefKey key;
    if (game && gSettings.CreateGameKey(&key, game)) {
        write(key);
        key.Close();
    }
}

} // namespace

clGameOptions::clGameOptions(const char* game)
    : gameName(game)
{
}

clGameOptions::~clGameOptions() = default;

void clGameOptions::Run()
{
    Run(gPlayWindow.GetWindow());
}

void clGameOptions::Run(QWidget* parent)
{
    if (!parent)
        return;
    // Made before Load because OnInit looks up its widgets through it; the member keeps it alive
    // for the run.
    fController = std::make_shared<KWBGameOptionsDialog>();
    if (Load(fController, QString::fromLatin1(Resource()), parent))
        DoModal();
}

void clGameOptions::OnInit()
{
    clSheet::OnInit();
    favoriteBox.Initialize(fController->favorite());
    // Replaced before ReadGameOptions, so a sheet without a name reads and writes the group GAME
    // instead of skipping the store.
    if (!gameName)
        gameName = "GAME";
    char title[256];
    FormatString(title, sizeof title, "Include %s in Favorites", gameName);
    favoriteBox.SetTitle(title);
    ReadGameOptions();
    favoriteBox.SetCheck(favourite);
}

bool clGameOptions::OnAccept()
{
    favourite = favoriteBox.IsChecked();
    WriteGameOptions();
    gSettings.FavouriteStored(gameName, favourite);
    return clSheet::OnAccept();
}

void clGameOptions::ReadGameOptions()
{
    // The default goes in first and stands when the game has no group to open.
    favourite = IsDefaultFavourite(gameName);
    clPrefKey key;
    if (gameName && gSettings.OpenGameKey(&key, gameName)) {
        key.GetBool("Favorite", favourite);
        key.Close();
    }
}

void clGameOptions::WriteGameOptions()
{
    WriteGroup(gameName, [this](clPrefKey& key) { key.SetBool("Favorite", favourite); });
}

clMatchingOptions::clMatchingOptions()
    : clGameOptions(gSettings.layoutName)
{
}

void clMatchingOptions::OnInit()
{
    clGameOptions::OnInit();
    guarantee.Initialize(Options()->outlet("guarantee"));
    shading.Initialize(Options()->outlet("shading"));
    dynamic.Initialize(Options()->outlet("dynamic"));
    blocked.Initialize(Options()->outlet("blocked"));
    free.Initialize(Options()->outlet("free"));
    color.Initialize(Options()->outlet("color"));
    guarantee.SetCheck(gSettings.guaranteed);
    shading.SetCheck(gSettings.shading);
    dynamic.SetCheck(gSettings.dynamicShading);
    blocked.SetCheck(gSettings.blockShading);
    free.SetCheck(gSettings.freeShading);
    color.SetCheck(gSettings.highlighting);
    // One order runs through colours, names, wells, the flags in EnableWells and the stores in
    // OnAccept: shade, block, free, highlight. Changing it in one place would put a colour in the
    // wrong setting.
    colours = { gSettings.shadeColor, gSettings.blockColor, gSettings.freeColor, gSettings.highlightColor };
    const char* names[] = { "shadecolor", "blockcolor", "freecolor", "highlight" };
    for (u32 i = 0; i < wells.size(); ++i) {
        wells[i] = Options()->outlet<platform::ColourWell>(names[i]);
        if (wells[i])
            wells[i]->setColour(ColourOf(colours[i]));
    }
    EnableWells();
}

void clMatchingOptions::EnableWells()
{
    shading.IsChecked() ? dynamic.Enable() : dynamic.Disable();
    const bool on[] = { shading.IsChecked(), blocked.IsChecked(), free.IsChecked(), color.IsChecked() };
    for (u32 i = 0; i < wells.size(); ++i) {
        if (wells[i])
            wells[i]->setEnabled(on[i]);
    }
}

void clMatchingOptions::ButtonPressed(QObject* sender)
{
    clGameOptions::ButtonPressed(sender);
    EnableWells();
}

bool clMatchingOptions::OnAccept()
{
    gSettings.guaranteed = guarantee.IsChecked();
    gSettings.shading = shading.IsChecked();
    gSettings.dynamicShading = dynamic.IsChecked();
    gSettings.blockShading = blocked.IsChecked();
    gSettings.freeShading = free.IsChecked();
    gSettings.highlighting = color.IsChecked();
    for (u32 i = 0; i < wells.size(); ++i) {
        // A well missing from the resource keeps the colour read in OnInit, so its setting is
        // stored back unchanged.
        if (wells[i])
            colours[i] = RgbOf(wells[i]->colour());
    }
    gSettings.shadeColor = colours[0];
    gSettings.blockColor = colours[1];
    gSettings.freeColor = colours[2];
    gSettings.highlightColor = colours[3];
    // Only after all the fields are set, so that a redraw sees the new options together.
    if (gCurrentGame)
        gCurrentGame->Refresh();
    // This class does not override WriteGameOptions, so the base call writes just Favorite to the
    // game's group.
    return clGameOptions::OnAccept();
}

void clSolitaireOptions::OnInit()
{
    clGameOptions::OnInit();
    autoplay.Initialize(Options()->outlet("autoplay"));
    // A game without automatic play gets the box disabled, and gSettings.autoPlay is then neither
    // changed nor written.
    if (!autoPlayOffered)
        autoplay.Disable();
    else
        autoplay.SetCheck(gSettings.autoPlay);
}

bool clSolitaireOptions::OnAccept()
{
    if (autoPlayOffered)
        gSettings.autoPlay = autoplay.IsChecked();
    return clGameOptions::OnAccept();
}

void clSolitaireOptions::WriteGameOptions()
{
    if (!gameName)
        return;
    // Writes its own entry, then lets the base open the group again for Favorite.
    if (autoPlayOffered)
        WriteGroup(gameName, [](clPrefKey& key) { key.SetBool("AutoPlay", gSettings.autoPlay); });
    clGameOptions::WriteGameOptions();
}

void clWallOptions::OnInit()
{
    clGameOptions::OnInit();
    shading.Initialize(Options()->outlet("shading"));
    shading.SetCheck(gSettings.gameShading);
}

bool clWallOptions::OnAccept()
{
    gSettings.gameShading = shading.IsChecked();
    if (gCurrentGame)
        gCurrentGame->Refresh();
    return clGameOptions::OnAccept();
}

void clWallOptions::WriteGameOptions()
{
    if (!gameName)
        return;
    WriteGroup(gameName, [](clPrefKey& key) { key.SetBool("Shading", gSettings.gameShading); });
    clGameOptions::WriteGameOptions();
}

void clMemoryOptions::OnInit()
{
    clGameOptions::OnInit();
    keep.Initialize(Options()->outlet("keep"));
    quick.Initialize(Options()->outlet("quick"));
    // The same setting and the same Shading entry as in clWallOptions, here under the check box
    // keep; the entry lies in the group of the game named by gameName.
    keep.SetCheck(gSettings.gameShading);
    quick.SetCheck(gSettings.quick);
}

bool clMemoryOptions::OnAccept()
{
    gSettings.gameShading = keep.IsChecked();
    gSettings.quick = quick.IsChecked();
    return clGameOptions::OnAccept();
}

void clMemoryOptions::WriteGameOptions()
{
    if (!gameName)
        return;
    WriteGroup(gameName, [](clPrefKey& key) {
        key.SetBool("Shading", gSettings.gameShading);
        key.SetBool("Quick", gSettings.quick);
    });
    clGameOptions::WriteGameOptions();
}

clEditorOptions::clEditorOptions()
    : clGameOptions("Layout Editor")
{
}

void clEditorOptions::SetLayoutName(const char* name)
{
    // A null name leaves the one already held.
    if (name)
        FormatString(layoutName, sizeof layoutName, "%s", name);
}

void clEditorOptions::GetLayoutName(char* destination, u32 length) const
{
    if (destination && length > 0)
        FormatString(destination, length, "%s", layoutName);
}

void clEditorOptions::OnInit()
{
    clGameOptions::OnInit();
    edit.Initialize(Options()->outlet("edit"));
    edit.SetText(layoutName);
}

bool clEditorOptions::OnAccept()
{
    char typed[64] = "";
    edit.GetText(typed, sizeof typed);
    // Copies all 64 bytes, so typed and layoutName must keep the same size, or this would read
    // past the end of typed.
    std::memcpy(layoutName, typed, sizeof layoutName);
    // An empty name refuses the OK before the base call, so the favourite flag is not written
    // either; with nameRequired off the empty name is accepted.
    if (layoutName[0] == '\0' && nameRequired)
        return false;
    return clGameOptions::OnAccept();
}
