// The Players and Favorites pages.
#include "dialogs/clDialogFields.h"
#include "dialogs/clPreferencePages.h"
#include "dialogs/clPreferencesDialog.h"
#include "framework/clGame.h"
#include "framework/clGameTable.h"
#include "framework/clStatistics.h"
#include "library/core/clFormat.h"
#include "library/core/clHttpClient.h"
#include "library/core/clPrefKey.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr i32 kDefaultTimeout = 15;

// The buffer starts empty, so a value that GetString does not write shows as an empty field. Text
// longer than 63 bytes does not fit.
QString TextOf(clPrefKey& key, const char* name)
{
    char text[64] = "";
    key.GetString(name, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace

void clPlayersPage::Bind()
{
    player.Initialize(fController->outlet("player"), fController);
    name.Initialize(fController->outlet("name"));
    location.Initialize(fController->outlet("location"));
    address.Initialize(fController->outlet("address"));
    // What the settings keep of each; the fields take no more.
    for (clEditBox* box : { &name, &location, &address })
        box->SetMaxLength(kIdentityLength);
    timeout.Initialize(fController->outlet("timeout"));
    deleteplayer.Initialize(fController->outlet("deleteplayer"));
}

void clPlayersPage::OnInitPage(clPropertySheet* sheet)
{
    if (!Enter(sheet, 5))
        return;
    // The list has to be filled first: LoadFields and UpdateControls both work from the selected
    // player.
    gSettings.FillPlayerList(&player);
    LoadFields();
    UpdateControls();
}

// Shows the selected player's own key, not the settings in memory, so players other than the
// current one can be looked at too. With nothing selected, or no key to open, the fields keep what
// they show.
void clPlayersPage::LoadFields()
{
    const QByteArray selected = SelectedPlayer().toUtf8();
    clPrefKey key;
    if (selected.isEmpty() || !clSettings::OpenPlayerKey(&key, selected.constData()))
        return;
    name.SetText(TextOf(key, "name"));
    location.SetText(TextOf(key, "location"));
    address.SetText(TextOf(key, "email"));
    // Set beforehand so that a key without a timeout shows 15 seconds.
    i32 seconds = kDefaultTimeout;
    key.GetInt("timeout", seconds);
    timeout.SetInt(seconds);
    key.Close();
}

// Writes the fields to the selected player's key, creating it if needed. The settings in memory
// are changed along with it only when that player is the current one; otherwise the running game
// would take on another player's identity.
void clPlayersPage::StoreFields()
{
    const QByteArray selected = SelectedPlayer().toUtf8();
    clPrefKey key;
    if (selected.isEmpty() || !clSettings::CreatePlayerKey(&key, selected.constData()))
        return;
    const bool current = selected == gSettings.player;
    char text[64];
    // A field whose text cannot be read is skipped, which leaves the stored value as it was. The
    // same goes for location and address.
    if (name.GetText(text, sizeof text)) {
        key.SetString("name", text);
        if (current)
            gSettings.SetScoreName(text);
    }
    if (location.GetText(text, sizeof text)) {
        key.SetString("location", text);
        if (current)
            gSettings.SetScoreLocation(text);
    }
    if (address.GetText(text, sizeof text)) {
        key.SetString("email", text);
        if (current)
            gSettings.SetScoreEmail(text);
    }
    i32 seconds = 0;
    // Null text means there is no text to read at all, and nothing is stored. Text that is merely
    // not a number goes on with 0 and ends up as the default of 15.
    if (timeout.GetInt(seconds) || !timeout.GetText().isNull()) {
        // Text without digits reads as nothing: it counts as too small, as 0 does.
        if (seconds < 1)
            seconds = kDefaultTimeout;
        // No wait of the client is longer, whatever is typed.
        seconds = std::min(seconds, i32(clHttpClient::kMaxTimeout));
        key.SetInt("timeout", seconds);
        if (current)
            gSettings.timeout = seconds;
    }
    key.Close();
}

// Selecting a player other than the current one is itself a change, because accepting the page
// switches to that player. The current player cannot be deleted, so the button is enabled only for
// the others.
bool clPlayersPage::UpdateControls()
{
    bool changed = false;
    const QString selected = SelectedPlayer();
    if (!selected.isEmpty()) {
        const bool current = selected == QString::fromUtf8(gSettings.player);
        current ? deleteplayer.Disable() : deleteplayer.Enable();
        changed = !current;
    } else {
        deleteplayer.Disable();
    }
    // Null text, as opposed to empty text, counts as no difference.
    const auto differs = [](const clEditBox& box, const char* stored) {
        const QString text = box.GetText();
        return !text.isNull() && text != QString::fromUtf8(stored);
    };
    i32 seconds = 0;
    // The fields are compared with the current player's settings, which is only meaningful while
    // that player is selected; for another one changed is already true and the comparisons are
    // skipped.
    changed = changed || differs(name, gSettings.name) || differs(location, gSettings.location)
        || differs(address, gSettings.email) || (timeout.GetInt(seconds) && seconds != gSettings.timeout);
    EnableApply(changed);
    return true;
}

bool clPlayersPage::OnAccept()
{
    if (!fBound)
        return true;
    // The fields go to the selected player's key now, while the change of player is only noted on
    // the sheet.
    StoreFields();
    const QString selected = SelectedPlayer();
    // The switch itself waits until every visited page has stored (the sheet does it).
    if (!selected.isEmpty() && fSheet)
        fSheet->SetPendingPlayer(selected);
    gInterface.RefreshWindows();
    EnableApply(false);
    return true;
}

// Creates the typed player, makes it current and reloads the pages for it. This takes effect at
// once and does not wait for OK or Apply.
void clPlayersPage::AddPlayer()
{
    const clPreferencesHooks& hooks = PreferencesHooks();
    char typed[64] = "";
    // Gives up without a hook, on a cancelled window and on an empty name.
    if (!fBound || !hooks.addName || !hooks.addName(Window(), typed, sizeof typed) || typed[0] == '\0')
        return;
    // A name already in the list is only selected and shown, neither created again nor made
    // current. The text is compared as well, so that the row selected is known to carry exactly
    // the typed name.
    if (player.Select(typed) && player.GetSelectedText() == QString::fromUtf8(typed)) {
        LoadFields();
        return;
    }
    // The pages reset below: what was edited on them is stored for its player first.
    if (fSheet && !fSheet->StoreBeforeNewPlayer())
        return;
    // The player is created before the list selects it and before anything switches to it.
    gSettings.CreatePlayer(typed);
    player.Add(typed);
    player.Select(typed);
    player.Redraw();
    // With a game open the switch goes through the game; only without one are the settings
    // switched directly.
    if (gCurrentGame)
        gCurrentGame->SelectPlayer(typed);
    else
        gSettings.SwitchPlayer(typed);
    {
        // The block ends the life of closeBusy, and with it whatever the closure owns, before the
        // pages are reset. Both the hook and the closure it returns may be empty, so each is
        // tested before it is called.
        std::function<void()> closeBusy;
        if (hooks.showBusy)
            closeBusy = hooks.showBusy(Window(), "Updating statistics...");
        RefreshStatisticsKeys();
        if (closeBusy)
            closeBusy();
    }
    if (fSheet)
        fSheet->ResetPages();
    gInterface.RefreshWindows();
    // The fields still hold the text of the player selected before; this loads those of the new
    // one.
    LoadFields();
}

// Removes the selected player after a question. The current player is refused here as well,
// independently of the state of the button.
void clPlayersPage::DeletePlayer()
{
    const QString selected = SelectedPlayer();
    if (!fBound || selected.isEmpty() || selected == QString::fromUtf8(gSettings.player))
        return;
    // Keeps the UTF-8 bytes alive for both the question and the deletion; constData of a temporary
    // would dangle after its statement.
    const QByteArray who = selected.toUtf8();
    char question[256];
    FormatString(question, sizeof question, "Are you sure that you want to delete '%s'?", who.constData());
    if (!gInterface.AskInWindow(question, Window()))
        return;
    gSettings.DeletePlayer(who.constData());
    u32 row = 0;
    if (player.GetSelectedIndex(&row))
        player.RemoveAt(row);
    // The selection goes back to the current player, so LoadFields has a player to show once the
    // row is gone.
    player.Select(gSettings.player);
    player.Redraw();
    gInterface.RefreshWindows();
    LoadFields();
}

void clFavoritesPage::Bind()
{
    games.Initialize(fController->outlet("games"), fController);
    deletegame.Initialize(fController->outlet("deletegame"));
}

void clFavoritesPage::OnInitPage(clPropertySheet* sheet)
{
    // Enter sets fBound, so whether this is the first visit has to be noted before calling it.
    const bool first = !fBound;
    if (!Enter(sheet, 6))
        return;
    if (first)
        UpdateControls();
    Load();
    changed = false;
}

// Fills arrays that run parallel to the game table, so index i means the same game in each of
// them. names borrows the table's own text and is valid only as long as that text is. favourite is
// the working copy the page edits; stored is what OnAccept compares it with.
void clFavoritesPage::Load()
{
    games.Clear();
    gameCount = gGameCount;
    names.assign(gameCount, nullptr);
    // Plain bool arrays, since the add-games hook takes a bool pointer, which a vector of bool
    // cannot give.
    favourite = std::make_unique<bool[]>(gameCount);
    stored = std::make_unique<bool[]>(gameCount);
    selection.assign(gameCount, 0);
    for (u32 i = 0; i < gameCount; ++i) {
        names[i] = gGameTable[i].name.GetText() ? gGameTable[i].name.GetText() : "";
        // A game the player's preferences say nothing of counts as the game list counts it.
        favourite[i] = IsDefaultFavourite(gGameTable[i]);
        clPrefKey key;
        if (gSettings.OpenGameKey(&key, names[i])) {
            key.GetBool("Favorite", favourite[i]);
            key.Close();
        }
        if (favourite[i])
            games.Add(names[i]);
        stored[i] = favourite[i];
    }
}

bool clFavoritesPage::UpdateControls()
{
    // Apply follows the changed flag, not a comparison: adding a game and removing it again leaves
    // Apply enabled.
    games.GetSelectedCount() > 0 ? deletegame.Enable() : deletegame.Disable();
    EnableApply(changed);
    return true;
}

bool clFavoritesPage::OnAccept()
{
    if (!fBound)
        return true;
    const bool listCurrent = gCurrentGame && gCurrentGame->IsGameList();
    const clPreferencesHooks& hooks = PreferencesHooks();
    for (u32 i = 0; i < gameCount; ++i) {
        // Only games whose flag differs are written, so a game left at its default gets no key of
        // its own.
        if (favourite[i] == stored[i])
            continue;
        clPrefKey key;
        if (gSettings.CreateGameKey(&key, names[i])) {
            key.SetBool("Favorite", favourite[i]);
            key.Close();
            // Moves only when the key could be created; a game that failed still differs at the
            // next accept.
            stored[i] = favourite[i];
            gSettings.FavouriteStored(names[i], favourite[i]);
        }
        // The index is that of the game table, as the hook expects, not a row of this page's list
        // box.
        if (listCurrent && hooks.setListFavourite)
            hooks.setListFavourite(i, favourite[i]);
    }
    gInterface.RefreshWindows();
    changed = false;
    // The list is refreshed once, after the loop has passed on all the flags.
    if (listCurrent)
        gCurrentGame->RefreshList();
    EnableApply(false);
    return true;
}

// Rebuilds the list from the working flags in table order and marks the page changed. Nothing
// reaches the preferences until OnAccept.
void clFavoritesPage::Refill()
{
    games.Clear();
    for (u32 i = 0; i < gameCount; ++i) {
        if (favourite[i])
            games.Add(names[i]);
    }
    games.Redraw();
    changed = true;
}

void clFavoritesPage::AddGame()
{
    const clPreferencesHooks& hooks = PreferencesHooks();
    // The hook sets its picks directly in favourite, so rebuilding the list is all that is left to
    // do.
    if (!fBound || !hooks.addGames || !hooks.addGames(Window(), gameCount, names.data(), favourite.get()))
        return;
    Refill();
}

void clFavoritesPage::DeleteGame()
{
    if (!fBound || gameCount == 0)
        return;
    // Load gave selection gameCount entries, the limit passed here, so the row numbers always fit.
    const u32 count = games.GetSelected(gameCount, selection.data());
    if (count == 0)
        return;
    char question[256];
    if (count == 1) {
        const QByteArray game = games.GetItem(selection[0]).toUtf8();
        FormatString(question, sizeof question, "Are you sure that you want to delete '%s' from your favorites?",
            game.constData());
    } else {
        FormatString(question, sizeof question, "Are you sure that you want to delete these games from your favorites?");
    }
    if (!gInterface.AskInWindow(question, Window()))
        return;
    // Rows count only the favourites shown, so they are matched to the table by name: if just
    // entries 0 and 3 are favourites, row 1 is entry 3. The list must stay as it is until the loop
    // ends, or the selected row numbers would shift.
    for (u32 row = 0; row < count; ++row) {
        const QByteArray game = games.GetItem(selection[row]).toUtf8();
        for (u32 i = 0; i < gameCount; ++i) {
            if (game == names[i])
                favourite[i] = false;
        }
    }
    Refill();
}

void clFavoritesPage::ResetDefaults()
{
    if (!fBound)
        return;
    // Discards the player's own choices in the working copy only; leaving the page without
    // accepting keeps the stored ones.
    for (u32 i = 0; i < gameCount; ++i)
        favourite[i] = IsDefaultFavourite(gGameTable[i]);
    Refill();
}
