// The hub's windows, status panes, commands, questions, web pages and help topics.
#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "framework/clTileSet.h"
#include "framework/clTileSetList.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFolder.h"
#include "library/core/clFormat.h"
#include "library/core/clPackage.h"
#include "library/core/clReplacingFile.h"
#include "library/ui/clMenu.h"
#include "library/ui/clStatusBar.h"
#include "platform/BrowserOpener.h"
#include "platform/RunLoop.h"
#include "shell/PlayField.h"
#include "shell/TilvoraEngine.h"
#include "shell/clHelpCenter.h"
#include "shell/clHelpWindow.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The edition and the number below reach every address built by OpenWebPage and OpenScoresPage,
// through WebQuery.
constexpr char kEdition[] = "280M";
constexpr int kQueryNumber = 1;

// Width and height serve as both the lower and the upper bound of a tile, so a row fixes one size;
// the row of zeros stands for the automatic choice.
struct TileSizeRow {
    const char* title;
    u32 width;
    u32 height;
};

// A row's position is the size number SetTileSize takes, and its title is the text
// CheckTileSizeMenu looks for in the Tile Size menu. Moving a row changes what a given number
// means; changing a title needs the same change in the menu.
constexpr TileSizeRow kTileSizes[] = {
    { "Automatic", 0, 0 },
    { "Huge", 72, 96 },
    { "Large", 54, 72 },
    { "Medium", 45, 60 },
    { "Small", 36, 48 },
    { "Tiny", 27, 36 },
};

bool Empty(const char* text)
{
    return !text || !*text;
}

// Only a regular file whose catalogue entry reads and whose every tile size loads is installed: a
// damaged file must not take the place of a good set of the same name. The answer is the length
// of the set's own bytes, its header and chunk area, or 0 for a file that is no set.
u64 TileSetLength(const char* path)
{
    if (!QFileInfo(QString::fromUtf8(path)).isFile())
        return 0;
    // The reader makes the best of a cut file; an install wants the whole chunk area there.
    clPackage package;
    // The header tells where the chunk area starts and ends; a file holding less than that is
    // refused. With a start of 64 and an end of 1064, for instance, 1000 bytes must be left, and
    // 900 are too few.
    if (!package.Open(path) || package.dataEnd - package.dataStart > package.BytesLeft())
        return 0;
    const u64 length = package.dataEnd;
    package.Close();
    clTileSetInfo entry;
    // A count of 0 has to be refused here: the loop below would run no round and let the file pass
    // as a good set.
    if (!entry.Read(path) || entry.tileSizeCount == 0)
        return 0;
    // Each size gets a fresh clTileSet, so nothing loaded for one size can hide a failure in the
    // next. One bad size refuses the whole file.
    for (u32 i = 0; i < entry.tileSizeCount; ++i) {
        clTileSet set;
        if (!set.Load(path, i))
            return 0;
    }
    return length;
}

// The set's own bytes, and nothing that trails them, go beside the target and then take its
// place in one step: a copy that fails half way leaves the installed set as it was.
bool CopyOver(const char* source, const char* target, u64 length)
{
    clFile in;
    clReplacingFile out(target);
    // OpenRegular is asked again although TileSetLength has checked the path, since the file may
    // have changed or gone between the two.
    if (!in.OpenRegular(source) || !out.IsOpen())
        return false;
    constexpr u32 kPiece = 1u << 16;
    std::vector<u8> piece(kPiece);
    // Counts down the bytes still to copy, in pieces of at most 65536. A length of 150000 goes
    // over as 65536, 65536 and 18928 bytes; whatever follows in the source is never read.
    for (u64 left = length; left > 0;) {
        // The smaller value is taken in 64 bits and narrowed afterwards; narrowing the remaining
        // length first would cut one of 4 GiB or more.
        const u32 part = u32(std::min<u64>(left, kPiece));
        if (!in.ReadData(piece.data(), part) || !out.Write(piece.data(), part))
            return false;
        left -= part;
    }
    // The early returns above leave without a commit, so only a full copy replaces the target. The
    // commit can fail too, and its answer is the caller's answer.
    return out.Commit();
}

// Without a browser the command would do nothing at all: the player gets the address, over
// the dialog it was asked from when there is one (the high scores' View).
void TellNoBrowser(const QString& address)
{
    // Held in a local because constData points into it, and the text must last for as long as the
    // message is up.
    const QByteArray text
        = QStringLiteral("No web browser could be opened. The address is:\n%1").arg(address).toUtf8();
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog && gInterface.Hooks().showMessage)
        gInterface.Hooks().showMessage(text.constData(), dialog);
    else
        gInterface.ShowMessage(text.constData());
}

} // namespace

// An installed hook replaces the platform opener altogether. Failure can show in two ways: at
// once, as a false answer handled at the end, or later, through the callback given to the platform
// opener.
void OpenURL(const char* url)
{
    if (Empty(url))
        return;
    // A copy of the caller's text: the callback may run after this call has returned, when url may
    // no longer be valid, so the lambdas capture the address by value.
    const QString address = QString::fromUtf8(url);
    const auto& hook = gInterface.Hooks().openUrl;
    // An opener that fails once started tells it from the loop, never inside a wait.
    const bool opened = hook ? hook(address) : platform::OpenInBrowser(address, [address] {
        platform::PerformLater([address] { TellNoBrowser(address); });
    });
    if (!opened)
        TellNoBrowser(address);
}

// Measures the viewport as it is now, so scroll bars that take up room make the answer smaller. On
// false the outputs are left untouched, so callers set them beforehand.
bool clInterface::ScrollContentSize(i32* width, i32* height) const
{
    const QGraphicsView* view = gEngine && gEngine->screen ? gEngine->screen->View() : nullptr;
    if (!view || !gPlayWindow.GetWindow())
        return false;
    *width = view->viewport()->width();
    *height = view->viewport()->height();
    return true;
}

bool clInterface::FieldViewSize(i32* width, i32* height) const
{
    const QGraphicsView* view = gEngine && gEngine->screen ? gEngine->screen->View() : nullptr;
    if (!view || !gPlayWindow.GetWindow())
        return false;
    // Qt gives the viewport's size as if no scroll bar were shown. With the current size instead,
    // a bar coming or going would change the area a board is fitted to, and the fit could in turn
    // bring the bar back.
    const QSize area = view->maximumViewportSize();
    *width = area.width();
    *height = area.height();
    return true;
}

bool clInterface::WindowContentSize(i32* width, i32* height) const
{
    if (!gPlayWindow.GetWindow())
        return false;
    i32 w = 0;
    i32 h = 0;
    gPlayWindow.GetContentSize(w, h);
    *width = w;
    *height = h;
    return true;
}

// A hidden bar counts as 0 even though the object still exists, so the answer follows the bar's
// visibility and not only its presence.
i32 clInterface::SpareHeight() const
{
    return fPlayStatus && fPlayStatus->IsVisible() ? fPlayStatus->GetHeight() : 0;
}

void clInterface::WindowDidUpdate()
{
    if (gCurrentGame && !gSettings.gameListCurrent)
        gCurrentGame->WindowDidUpdate();
}

// The status bar is shown or hidden before the screen is laid out, because SpareHeight counts the
// bar only while it is visible. Laying out first would work with the old height.
void clInterface::RefreshWindows()
{
    ApplyToolbarStyle();
    if (fPlayStatus) {
        fPlayStatus->Place(0, 0);
        if (gSettings.statusBar)
            fPlayStatus->Show();
        else
            fPlayStatus->Hide();
        if (gEngine && gEngine->screen)
            gEngine->screen->LayOut();
    }
    if (gCurrentGame)
        gCurrentGame->WindowDidUpdate();
    WindowDidUpdate();
}

// A size with either side below 1 is ignored as a whole, and the minimum set earlier stays in
// force.
void clInterface::SetPlayFieldMinSize(i32 width, i32 height)
{
    if (width >= 1 && height >= 1)
        gPlayWindow.SetMinSize(width, height);
}

// Negative sides become 0 before the cast; -5 would otherwise turn into 4294967291 as an unsigned
// number.
void clInterface::GetPlayFieldSize(u32* width, u32* height) const
{
    i32 w = 0;
    i32 h = 0;
    gPlayWindow.GetContentSize(w, h);
    *width = u32(std::max(0, w));
    *height = u32(std::max(0, h));
}

clRect clInterface::GetPlayFieldSizeAsPoint() const
{
    u32 w = 0;
    u32 h = 0;
    GetPlayFieldSize(&w, &h);
    // The height goes in before the width: a field 800 wide and 600 high gives (0, 0, 600, 800).
    // Both sides must fit in 16 signed bits, up to 32767.
    return clRect(0, 0, i16(h), i16(w));
}

void clInterface::UpdateScrollBars()
{
    if (gSettings.virtualPlayField)
        gPlayWindow.ShowScrollBars();
    else
        gPlayWindow.HideScrollBars();
    gPlayWindow.Redraw();
}

// Compares the whole field with its visible part, each direction by itself. A field of 1000 by 500
// in a view of 800 by 600 scrolls sideways only, with ranges of 0 to 1000 and 0 to 500. Without a
// virtual play field nothing is touched.
void clInterface::UpdateScrollDirections()
{
    if (!gSettings.virtualPlayField)
        return;
    u32 fieldWidth = 0;
    u32 fieldHeight = 0;
    gDisplay.GetFieldSize(&fieldWidth, &fieldHeight);
    // These stay 0 when there is no view to measure, and then any field with a size counts as
    // larger than the view.
    i32 w = 0;
    i32 h = 0;
    ScrollContentSize(&w, &h);
    // The field size is unsigned and the view's signed; widening to 64 bits keeps the comparison
    // free of a wrap in either one.
    if (i64(fieldWidth) > w)
        gPlayWindow.EnableHorizontalScroll();
    else
        gPlayWindow.DisableHorizontalScroll();
    if (i64(fieldHeight) > h)
        gPlayWindow.EnableVerticalScroll();
    else
        gPlayWindow.DisableVerticalScroll();
    gPlayWindow.SetHorizontalScrollRange(0, i32(fieldWidth));
    gPlayWindow.SetVerticalScrollRange(0, i32(fieldHeight));
}

void clInterface::ClearStatusPanes()
{
    if (fPlayStatus)
        fPlayStatus->RemovePanes();
}

void clInterface::AddClockPane()
{
    if (fPlayStatus)
        fPlayStatus->SetRightPane(" 00:00.0");
}

void clInterface::AddStatusPane(const char* sample)
{
    if (fPlayStatus && sample)
        fPlayStatus->AddPane(sample);
}

void clInterface::SetFirstPaneText(const char* text)
{
    SetPaneText(0, text);
}

// A pane number at or past the count is ignored, so a game may go on writing texts after
// ClearStatusPanes or before its panes are added.
void clInterface::SetPaneText(u32 pane, const char* text)
{
    if (fPlayStatus && text && pane < fPlayStatus->GetPaneCount())
        fPlayStatus->SetPaneText(pane, text);
}

void clInterface::SetClockText(const char* text)
{
    if (fPlayStatus && text)
        fPlayStatus->SetRightPaneText(text);
}

// Goes to both the play window's bar and the list's, whichever exist, so the text is there
// whichever window the player is looking at.
void clInterface::SetStatusText(const char* text)
{
    if (!text)
        return;
    if (fPlayStatus)
        fPlayStatus->SetText(text);
    if (fListStatus)
        fListStatus->SetText(text);
}

void clInterface::CheckClimbMenu()
{
    clMenu menu;
    if (menu.Initialize("Preferences"))
        menu.Check("Climb Mode", gSettings.climbMode);
}

// The setting flips first because CheckClimbMenu reads it to place the tick; called earlier, it
// would show the old state.
void clInterface::ToggleClimbMode()
{
    gSettings.climbMode = !gSettings.climbMode;
    mainToolBar.UpdateClimbIcon();
    mainTouchBar.UpdateClimbIcon();
    CheckClimbMenu();
}

// Works in a fixed order: the name, the check of the source, the copy, the rebuilt catalogue, the
// choice of the new set, and last the reload. A refusal or a failed copy returns before the
// settings or the display are touched.
void clInterface::InstallTileSet(const char* path)
{
    if (!path)
        return;
    const char* slash = std::strrchr(path, '/');
    // A path without a slash is a name already. One that ends in a slash leaves an empty name,
    // which stops the install below.
    const char* name = slash ? slash + 1 : path;
    char folder[1024] = "";
    GetMakerFolderPath(folder, sizeof folder);
    if (Empty(folder) || Empty(name))
        return;
    // The catalogue lists "*.tiles": a set named "Bright.TILES" is kept as "Bright.tiles".
    QString file = QString::fromUtf8(name);
    if (file.endsWith(QLatin1String(".tiles"), Qt::CaseInsensitive))
        file = file.left(file.size() - 6) + QStringLiteral(".tiles");
    char destination[2048] = "";
    FormatString(destination, sizeof destination, "%s/%s", folder, file.toUtf8().constData());
    const QString source = QString::fromUtf8(path);
    const QString target = QString::fromUtf8(destination);
    // Checked before the folder is made or a byte is written; the length also tells CopyOver where
    // the set ends.
    const u64 length = TileSetLength(path);
    if (length == 0) {
        const QString message
            = QStringLiteral("\"%1\" cannot be read as a tile set, so it was not installed. "
                             "The tile sets you have are kept.")
                  .arg(file);
        ShowMessage(message.toUtf8().constData());
        return;
    }
    // A set opened from the folder itself stays as it is; one of the same name is replaced.
    if (QFileInfo(source).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        // Qt's canonical path is empty for a file that does not exist, so a first install differs
        // from its source and gets here too. The folder may not exist yet either.
        QDir().mkpath(QString::fromUtf8(folder));
        if (!CopyOver(path, destination, length)) {
            const QString message
                = QStringLiteral("The tile set \"%1\" could not be copied into the tile sets "
                                 "folder. The tile sets you have are kept.")
                      .arg(file);
            ShowMessage(message.toUtf8().constData());
            return;
        }
    }
    // The catalogue is rebuilt before the choice is stored, so that the new file is listed by the
    // time it is selected.
    gSettings.BuildTileSetMenu();
    if (QFileInfo::exists(QString::fromUtf8(destination))) {
        gSettings.SetTilesFile(destination);
        gSettings.StoreAbstractTileSet();
    }
    if (gDisplay.Tiles().width > 0) {
        gDisplay.ReloadTiles();
        if (gCurrentGame)
            gCurrentGame->Refresh();
    }
}

// Goes through the whole catalogue and calls Check with true or false for each set it considers,
// so the tick of the former set is cleared as the new one is placed. Sets are matched by path,
// ignoring case, while the menu item is found by the description.
void clInterface::CheckTileSetMenu(const char* file)
{
    clMenu menu;
    if (!menu.Initialize("Preferences", "Tile Set"))
        return;
    for (u32 i = 0; i < gSettings.GetTileSetCount(); ++i) {
        const clTileSetInfo* entry = gSettings.GetTileSet(i);
        if (!entry || !entry->path || !entry->description)
            continue;
        // Abstract sets are passed over while abstract tiles are off.
        if (!gSettings.abstractTiles && entry->IsAbstract())
            continue;
        menu.Check(entry->description.get(), QString::fromUtf8(entry->path.get()).compare(
                                                  QString::fromUtf8(file), Qt::CaseInsensitive)
                == 0);
    }
}

// An index past the end gives a null entry and changes nothing, so a stale number from a menu or
// the settings does no harm here.
void clInterface::SelectTileSet(u32 index)
{
    const clTileSetInfo* entry = index < gSettings.GetTileSetCount() ? gSettings.GetTileSet(index) : nullptr;
    if (!entry || !entry->path)
        return;
    // A copy: storing the choice rebuilds nothing, but the entry's text must outlive the calls.
    const std::string file = entry->path.get();
    gSettings.SetTilesFile(file.c_str());
    // The abstract and the normal choice are stored apart; SetTileSize later picks between their
    // two indexes by the same setting.
    if (gSettings.abstractTiles)
        gSettings.StoreAbstractTileSet();
    else
        gSettings.StoreNormalTileSet();
    // The tiles are reloaded before the game, the legend and the windows are brought up to date,
    // since those would otherwise draw with the former set.
    gDisplay.ReloadTiles();
    if (gCurrentGame)
        gCurrentGame->Refresh();
    RedrawLegend();
    RefreshWindows();
    if (!gSettings.gameListCurrent)
        CheckTileSetMenu(file.c_str());
}

// Ignores case and takes the first match: of two sets with the same description, only the one
// earlier in the catalogue can be chosen this way.
void clInterface::SelectTileSetByTitle(const QString& title)
{
    for (u32 i = 0; i < gSettings.GetTileSetCount(); ++i) {
        const clTileSetInfo* entry = gSettings.GetTileSet(i);
        if (entry && entry->description
            && QString::fromUtf8(entry->description.get()).compare(title, Qt::CaseInsensitive) == 0) {
            SelectTileSet(i);
            return;
        }
    }
}

void clInterface::CheckTileSizeMenu(i32 size)
{
    clMenu menu;
    if (!menu.Initialize("Preferences", "Tile Size"))
        return;
    // Visits all the rows, so the old tick goes as the new one comes.
    for (i32 i = 0; i < i32(std::size(kTileSizes)); ++i)
        menu.Check(kTileSizes[i].title, i == size);
}

// The size is a row of kTileSizes: 2 sets both width bounds to 54 and both height bounds to 72. A
// number outside the table is ignored.
void clInterface::SetTileSize(i32 size)
{
    if (size < 0 || size >= i32(std::size(kTileSizes)))
        return;
    gSettings.minTileWidth = gSettings.maxTileWidth = kTileSizes[size].width;
    gSettings.minTileHeight = gSettings.maxTileHeight = kTileSizes[size].height;
    // At the game list only the bounds are stored; no menu, tile or game is touched.
    if (gSettings.gameListCurrent)
        return;
    CheckTileSizeMenu(size);
    // Selecting the current set once more makes SelectTileSet reload its tiles, now that the new
    // bounds are stored.
    SelectTileSet(gSettings.abstractTiles ? gSettings.abstractIndex : gSettings.normalIndex);
    gDisplay.ResetTileSize();
    if (gCurrentGame)
        gCurrentGame->Refresh();
    RefreshWindows();
}

void clInterface::ToggleLegend()
{
    if (fHooks.toggleLegend)
        fHooks.toggleLegend();
}

void clInterface::CloseLegend()
{
    if (fHooks.closeLegend)
        fHooks.closeLegend();
}

void clInterface::RedrawLegend()
{
    if (fHooks.redrawLegend)
        fHooks.redrawLegend();
}

void clInterface::ShowPreferences()
{
    if (fHooks.showPreferences)
        fHooks.showPreferences(gSettings.gameListCurrent ? gMainWindow.GetWindow() : gPlayWindow.GetWindow());
}

void clInterface::ShowHelpCenter()
{
    clHelpCenter center;
    center.Run();
}

void clInterface::ShowHighScores()
{
    if (fHooks.showHighScores)
        fHooks.showHighScores();
}

void clInterface::ShowMessage(const char* text)
{
    if (!text || !fHooks.showMessage)
        return;
    // Over the window the player sees: a message about the list's own game stands over the list.
    QWidget* parent = gPlayWindow.GetWindow();
    if ((!parent || !parent->isVisible()) && gMainWindow.GetWindow() && gMainWindow.GetWindow()->isVisible())
        parent = gMainWindow.GetWindow();
    fHooks.showMessage(text, parent);
}

// A missing question or window answers false, the same as a refusal, so callers must let false
// mean that nothing is done.
bool clInterface::Ask(const char* question, clWindow* window)
{
    return question && window && AskInWindow(question, window->GetWindow());
}

bool clInterface::AskInWindow(const char* question, QWidget* window)
{
    return question && window && fHooks.ask && fHooks.ask(question, window);
}

// Gives "u280Md1" with the constants above: 7 characters and the closing zero, which fit the
// callers' 16 bytes.
void clInterface::WebQuery(char* buffer, u32 length)
{
    FormatString(buffer, length, "u%sd%d", kEdition, kQueryNumber);
}

// The subpage is joined to the page with nothing between them: "a" and "b" end in "ab.html?", so a
// separator must come with one of the two. The query follows, and the source tag, when set, after
// an "&".
void clInterface::OpenWebPage(const char* page, const char* subpage)
{
    if (Empty(page))
        return;
    char first[240] = "";
    if (subpage)
        FormatString(first, sizeof first, "%s%s%s.html?", gSettings.webSiteUrl, page, subpage);
    else
        FormatString(first, sizeof first, "%s%s.html?", gSettings.webSiteUrl, page);
    char query[16] = "";
    WebQuery(query, sizeof query);
    char whole[512] = "";
    if (gSettings.sourceTag[0])
        FormatString(whole, sizeof whole, "%s%s&%s", first, query, gSettings.sourceTag);
    else
        FormatString(whole, sizeof whole, "%s%s", first, query);
    OpenURL(whole);
}

// Unlike OpenWebPage this takes a whole address and adds the "?" itself, so the address must come
// without a query of its own.
void clInterface::OpenScoresPage(const char* url)
{
    if (Empty(url))
        return;
    char query[16] = "";
    WebQuery(query, sizeof query);
    char whole[512] = "";
    if (gSettings.sourceTag[0])
        FormatString(whole, sizeof whole, "%s?%s&%s", url, query, gSettings.sourceTag);
    else
        FormatString(whole, sizeof whole, "%s?%s", url, query);
    OpenURL(whole);
}

void clInterface::ShowHelp()
{
    clHelpWindow::Open("index");
}

void clInterface::OpenHelpAnchor(const char* anchor)
{
    if (anchor)
        clHelpWindow::Open(anchor);
}
