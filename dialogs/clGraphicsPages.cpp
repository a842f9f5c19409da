// The Graphics and Background pages.
#include "dialogs/clMessageBox.h"
#include "dialogs/clPreferencePages.h"
#include "dialogs/clPreferencesDialog.h"
#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "library/core/clFormat.h"
#include "library/core/clImage.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clFileNavigation.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <QColorDialog>

#include <cstring>

namespace {

// The display's presets 1-5 in this order; 0 is "automatic" (no limits).
constexpr const char* kTileSizes[] = { "automatic", "huge", "large", "medium", "small", "tiny" };
// Indices 0 to 5 are the built-in sizes; 6 is the place of the extra item custom, when it is
// added.
constexpr i32 kPresetCount = i32(std::size(kTileSizes));

// A missing entry or description gives an empty text, so the page can compare it with a popup's
// title without a null test.
QString DescriptionOf(const clTileSetInfo* entry)
{
    return entry && entry->description ? QString::fromUtf8(entry->description.get()) : QString();
}

// The message a refused picture or sound choice gets, on the preferences window.
void Refuse(QWidget* window, const QString& text)
{
    clMessageBox::Show(text.toUtf8().constData(), window);
}

QString FileName(const QString& path)
{
    // The part after the last slash: /a/b/c.png gives c.png, and a path without a slash comes back
    // whole.
    return path.section(QLatin1Char('/'), -1);
}

} // namespace

// A panel's choice as a path that fits its 1024-byte field; a longer one is refused with a
// message rather than cut, which would name another file.
std::optional<QString> ChooseFittingPath(clFileNavigation& panel, QWidget* window)
{
    std::optional<QString> path = panel.Run();
    if (!path)
        return std::nullopt;
    // Counted in UTF-8 bytes, not characters, and with room for the terminator: 1023 bytes fit,
    // 1024 do not.
    if (path->toUtf8().size() >= 1024) {
        Refuse(window, QStringLiteral("The path of \u201C%1\u201D is too long to be kept.").arg(FileName(*path)));
        return std::nullopt;
    }
    return path;
}

void clGraphicsPage::Bind()
{
    tiles.Initialize(fController->outlet("tiles"));
    abstract.Initialize(fController->outlet("abstract"));
    tilesize.Initialize(fController->outlet("tilesize"));
    animate.Initialize(fController->outlet("animate"));
    animatedeals.Initialize(fController->outlet("animatedeals"));
    animateundo.Initialize(fController->outlet("animateundo"));
}

void clGraphicsPage::OnInitPage(clPropertySheet* sheet)
{
    if (!Enter(sheet, 2))
        return;
    gSettings.FillTileSetPopup(&tiles, false);
    gSettings.FillTileSetPopup(&abstract, true);
    // Working copies: the popup changes these, and gSettings keeps the old limits for comparison
    // until OnAccept.
    minWidth = gSettings.minTileWidth;
    minHeight = gSettings.minTileHeight;
    maxWidth = gSettings.maxTileWidth;
    maxHeight = gSettings.maxTileHeight;
    tilesize.RemoveAll();
    for (const char* title : kTileSizes)
        tilesize.AddItem(title);
    i32 chosen = -1;
    // A preset fixes the size, so only equal minimum and maximum can match one. Limits all 0
    // select automatic; a range such as 40 to 60 wide matches none and gets the item custom,
    // appended as number 6.
    if (minWidth == maxWidth && minHeight == maxHeight) {
        for (i32 i = 0; i < kPresetCount && chosen < 0; ++i) {
            if (i == 0 ? (minWidth == 0 || minHeight == 0)
                       : (minWidth == clDisplay::PresetTileWidth(i) && minHeight == clDisplay::PresetTileHeight(i)))
                chosen = i;
        }
    }
    if (chosen < 0) {
        tilesize.AddItem("custom");
        chosen = kPresetCount;
    }
    tilesize.SelectIndex(chosen);
    animate.SetCheck(gSettings.animation);
    animatedeals.SetCheck(gSettings.dealAnimation);
    animateundo.SetCheck(gSettings.undoAnimation);
}

void clGraphicsPage::ReadTileSize()
{
    i32 index = -1;
    // With custom selected the index is 6 and the limits stay as they were read, so accepting the
    // page does not lose them.
    if (!tilesize.GetSelectedIndex(index) || index < 0 || index >= kPresetCount)
        return;
    minWidth = maxWidth = clDisplay::PresetTileWidth(index);
    minHeight = maxHeight = clDisplay::PresetTileHeight(index);
}

bool clGraphicsPage::UpdateControls()
{
    // Everything is compared with gSettings afresh, so Apply goes off again when the player takes
    // a change back.
    ReadTileSize();
    EnableApply(tiles.GetSelectedTitle() != DescriptionOf(gSettings.GetNormalTileSet())
        || abstract.GetSelectedTitle() != DescriptionOf(gSettings.GetAbstractTileSet())
        || minWidth != gSettings.minTileWidth || minHeight != gSettings.minTileHeight
        || maxWidth != gSettings.maxTileWidth || maxHeight != gSettings.maxTileHeight
        || animate.IsChecked() != gSettings.animation || animatedeals.IsChecked() != gSettings.dealAnimation
        || animateundo.IsChecked() != gSettings.undoAnimation);
    return true;
}

bool clGraphicsPage::OnAccept()
{
    // A page whose controls were never bound has nothing to read, so it accepts without storing.
    if (!fBound)
        return true;
    bool changed = false;
    const QString normal = tiles.GetSelectedTitle();
    if (normal != DescriptionOf(gSettings.GetNormalTileSet())) {
        gSettings.SetTilesByDescription(normal.toUtf8().constData());
        gSettings.StoreNormalTileSet();
        changed = true;
    }
    const QString other = abstract.GetSelectedTitle();
    if (other != DescriptionOf(gSettings.GetAbstractTileSet())) {
        gSettings.SetTilesByDescription(other.toUtf8().constData());
        gSettings.StoreAbstractTileSet();
        changed = true;
    }
    ReadTileSize();
    // Must come before the limits are stored, or the comparison would find no difference. The
    // animation flags below do not set changed: storing them brings no repaint.
    changed = changed || minWidth != gSettings.minTileWidth || minHeight != gSettings.minTileHeight
        || maxWidth != gSettings.maxTileWidth || maxHeight != gSettings.maxTileHeight;
    gSettings.minTileWidth = minWidth;
    gSettings.minTileHeight = minHeight;
    gSettings.maxTileWidth = maxWidth;
    gSettings.maxTileHeight = maxHeight;
    gSettings.animation = animate.IsChecked();
    gSettings.dealAnimation = animatedeals.IsChecked();
    gSettings.undoAnimation = animateundo.IsChecked();
    if (changed) {
        // Selects the set for the kind of tiles in use now before anything is repainted, so the
        // background, the game and the windows are drawn with the new choice.
        gInterface.SelectTileSet(gSettings.abstractTiles ? gSettings.abstractIndex : gSettings.normalIndex);
        gDisplay.PaintBackground();
        if (gCurrentGame)
            gCurrentGame->Refresh();
        gInterface.RefreshWindows();
    }
    EnableApply(false);
    return true;
}

clBackgroundPage::clBackgroundPage()
    : colour(gSettings.currentColor)
{
}

void clBackgroundPage::Bind()
{
    // The position in this list is the background's number, which ShowKind and CheckedKind rely
    // on: 3 is stretched and 4 is tiled.
    const char* names[] = { "defaultbackground", "solid", "faded", "stretched", "tiled" };
    for (u32 i = 0; i < kinds.size(); ++i)
        kinds[i].Initialize(fController->outlet(names[i]));
    image.Initialize(fController->outlet("image"));
    colorbutton.Initialize(fController->outlet("colorbutton"));
    browsebutton.Initialize(fController->outlet("browsebutton"));
    defaultbutton.Initialize(fController->outlet("defaultbutton"));
    globalbutton.Initialize(fController->outlet("globalbutton"));
}

void clBackgroundPage::ShowKind(i64 shown)
{
    // Radio buttons refuse to go off one by one: exclusivity is lifted while they are set.
    for (u32 i = 0; i < kinds.size(); ++i) {
        QAbstractButton* button = kinds[i].GetButton();
        const bool exclusive = button && button->autoExclusive();
        if (button)
            button->setAutoExclusive(false);
        // With shown at -1 no index matches and all the buttons go off, which exclusivity would
        // prevent.
        kinds[i].SetCheck(i64(i) == shown);
        if (button)
            button->setAutoExclusive(exclusive);
    }
}

i64 clBackgroundPage::CheckedKind() const
{
    for (u32 i = 0; i < kinds.size(); ++i) {
        if (kinds[i].IsChecked())
            return i;
    }
    return -1;
}

void clBackgroundPage::EnableFor(i64 shown)
{
    const bool colourKind = shown == kBackgroundSolid || shown == kBackgroundFaded;
    // Whatever is neither default, solid nor faded counts as a picture, and that would include -1.
    const bool pictureKind = !colourKind && shown != kBackgroundDefault;
    auto set = [](clControl& control, bool on) { on ? control.Enable() : control.Disable(); };
    set(globalbutton, shown != kBackgroundDefault);
    set(colorbutton, colourKind);
    set(image, pictureKind);
    set(browsebutton, pictureKind);
}

void clBackgroundPage::SelectPicture(const char* file)
{
    if (!image.SelectTitle(file)) {
        image.AddItem(file);
        image.SelectTitle(file);
    }
}

void clBackgroundPage::OnInitPage(clPropertySheet* sheet)
{
    if (!Enter(sheet, 3))
        return;
    // With the game list current, the page edits the global background: the first button is
    // disabled, so default cannot be chosen, and OnAccept also writes the saved fields.
    if (gSettings.gameListCurrent) {
        gSettings.RestoreBackground();
        kinds[0].Disable();
    } else {
        kinds[0].Enable();
        defaultbutton.SetTitle("Reset to Default Background");
        globalbutton.SetTitle("Copy Global Background");
    }
    ShowKind(gSettings.gameListCurrent && gSettings.currentBackground == kBackgroundDefault
            ? -1
            : gSettings.currentBackground);
    const i64 current = gSettings.currentBackground;
    // kind is what was last applied, held to 0 to 4; a stored 7 becomes 0.
    kind = current >= 0 && current <= 4 ? i32(current) : 0;
    if (current == kBackgroundSolid || current == kBackgroundFaded)
        colour = gSettings.currentColor;
    EnableFor(kind);
    // Filled first, so that SelectPicture can tell whether the current image needs an item of its
    // own.
    gSettings.FillBackgroundImagePopup(&image);
    SelectPicture(gSettings.currentImage);
}

bool clBackgroundPage::UpdateControls()
{
    // shown is what the buttons say, kind what was applied. With kind 3, checking button 4 is a
    // change even if the picture stays; with no button checked only another picture counts.
    bool changed = false;
    const i64 shown = CheckedKind();
    if (shown == kBackgroundDefault) {
        changed = kind != 0;
    } else if (shown == kBackgroundSolid || shown == kBackgroundFaded) {
        changed = kind != shown || colour != gSettings.currentColor;
    } else {
        changed = (shown == 3 && kind != 3) || (shown == 4 && kind != 4)
            || image.GetSelectedTitle() != QString::fromUtf8(gSettings.currentImage);
    }
    // No button checked is treated as a stretched picture, so the image popup and the browse
    // button are available.
    EnableFor(shown < 0 ? 3 : shown);
    EnableApply(changed);
    return true;
}

bool clBackgroundPage::OnAccept()
{
    if (!fBound)
        return true;
    const i64 shown = CheckedKind();
    const QByteArray picture = image.GetSelectedTitle().toUtf8();
    if (shown == kBackgroundDefault) {
        // Each branch that finds nothing new turns Apply off and returns early, so no repaint
        // follows for an unchanged background.
        if (kind == 0) {
            EnableApply(false);
            return true;
        }
        gSettings.currentBackground = kBackgroundDefault;
        kind = 0;
    } else if (shown == kBackgroundSolid || shown == kBackgroundFaded) {
        if (kind == shown && colour == gSettings.currentColor) {
            EnableApply(false);
            return true;
        }
        shown == kBackgroundSolid ? gSettings.SetSolidColor(colour) : gSettings.SetFadedColor(colour);
        kind = i32(shown);
    } else {
        bool changed = false;
        if ((shown == 3 || shown == 4) && kind != shown) {
            gSettings.currentBackground = shown;
            kind = i32(shown);
            changed = true;
        }
        if (picture != gSettings.currentImage) {
            gSettings.SetImage(picture.constData());
            changed = true;
        }
        if (!changed) {
            EnableApply(false);
            return true;
        }
    }
    // GlobalButton reads the global background from the saved fields, so a choice made at the game
    // list has to be stored there too.
    if (gSettings.gameListCurrent) {
        if (shown == kBackgroundSolid)
            gSettings.SetSavedSolidColor(colour);
        else if (shown == kBackgroundFaded)
            gSettings.SetSavedFadedColor(colour);
        else if (shown == 3 || shown == 4) {
            gSettings.savedBackground = shown;
            gSettings.SetSavedImage(picture.constData());
        }
    }
    gDisplay.PaintBackground();
    if (gCurrentGame)
        gCurrentGame->Refresh();
    gInterface.RefreshWindows();
    EnableApply(false);
    return true;
}

void clBackgroundPage::SetColour(u32 rgb)
{
    // Keeps 24 bits, 0xFF336699 becoming 0x336699, so a top byte passed in cannot make the colour
    // differ from gSettings.currentColor.
    colour = rgb & 0xFFFFFF;
}

void clBackgroundPage::ChooseColour()
{
    auto* dialog = fController ? fController->preferencesdialog() : nullptr;
    QColorDialog* panel = dialog ? dialog->ColourPanel() : nullptr;
    if (!panel)
        return;
    // Silences the panel until this function ends: setting its starting colour must not count as
    // the player picking one.
    const QSignalBlocker quiet(panel);
    panel->setCurrentColor(QColor(int(colour >> 16 & 0xFF), int(colour >> 8 & 0xFF), int(colour & 0xFF)));
    // Asked before show, since afterwards the panel would count as visible. A panel already open
    // keeps the place the player gave it.
    const bool first = !panel->isVisible();
    panel->show();
    if (first && Window()) {
        // Beside the sheet (a dialog centres itself on its parent when shown), so that the
        // page stays in view while colours are tried.
        const QRect sheet = Window()->frameGeometry();
        panel->move(sheet.right() + 8, sheet.top());
    }
    panel->raise();
}

void clBackgroundPage::Browse()
{
    clFileChooseDialog panel;
    panel.SetImageTypes();
    const std::optional<QString> path = ChooseFittingPath(panel, Window());
    if (!path)
        return;
    // Read by content: the name's ending says nothing of what the file holds.
    clImage check;
    // Loaded as a trial only; the page keeps the path, and OnAccept is what applies it.
    if (!check.LoadFile(*path)) {
        Refuse(Window(), QStringLiteral("\u201C%1\u201D is not a picture that can be shown.").arg(FileName(*path)));
        return;
    }
    SelectPicture(path->toUtf8().constData());
}

void clBackgroundPage::DefaultButton()
{
    // At the game list the button works on the settings at once; for a game it only moves the
    // controls, and OnAccept does the rest.
    if (gSettings.gameListCurrent) {
        gSettings.RestoreBackground();
        return;
    }
    ShowKind(kBackgroundDefault);
    EnableFor(kBackgroundDefault);
}

void clBackgroundPage::GlobalButton()
{
    // For a game the saved global background is copied into the controls only. At the game list
    // the button sets the games' stored backgrounds to the default instead, without waiting for
    // OnAccept.
    if (!gSettings.gameListCurrent) {
        ShowKind(gSettings.savedBackground);
        if (gSettings.savedBackground == 3 || gSettings.savedBackground == 4)
            SelectPicture(gSettings.savedImage);
        else
            colour = gSettings.savedColor;
        EnableFor(gSettings.savedBackground);
        return;
    }
    ApplyGlobalBackgroundToAllGames();
}

void ApplyGlobalBackgroundToAllGames()
{
    // Names are gathered and the player's key closed before a group is opened for writing, so the
    // listing by index is not disturbed while groups are being changed.
    std::vector<std::string> groups;
    clPrefKey playerKey;
    if (gSettings.OpenCurrentPlayerKey(&playerKey)) {
        char name[1024];
        // A stored name with a backslash would open another group than the one listed.
        for (u32 i = 0; playerKey.GetSubKey(i, name, sizeof name); ++i) {
            if (!std::strchr(name, '\\'))
                groups.emplace_back(name);
        }
    }
    playerKey.Close();
    for (const std::string& group : groups) {
        clPrefKey key;
        if (!gSettings.CreateGameKey(&key, group.c_str()))
            continue;
        // Loading overwrites the current background in gSettings, which is why RestoreBackground
        // runs after the loop. Groups already at the default are not written again.
        gSettings.LoadBackground(&key, true);
        if (gSettings.currentBackground != kBackgroundDefault) {
            gSettings.currentBackground = kBackgroundDefault;
            gSettings.SaveBackground(&key);
        }
        key.Close();
    }
    gSettings.RestoreBackground();
}
