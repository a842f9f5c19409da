/*
 * Connects the game list to the dialogs by handing callables to the list class, the high-score
 * overview and the preferences pages. InstallListDialogHooks only registers them; a window opens
 * when one of them is later called. The high-score source and the favourite hook look up the list
 * afresh on each call, so they follow whatever game is current then.
 */
#include "dialogs/clListDialogHooks.h"

#include "dialogs/clAddDialog.h"
#include "dialogs/clHighScoresDialog.h"
#include "dialogs/clPreferencePages.h"
#include "dialogs/clStatisticsDialog.h"
#include "framework/clGameItem.h"
#include "framework/clGameTable.h"
#include "shell/clGameList.h"

#include <memory>

namespace {

// The list's own items while it is current, so the view modes can leave games out; otherwise
// (the overview opened from a game) every game of the table.
std::vector<clHighScoreGame> ListedHighScoreGames()
{
    if (gListItems == nullptr)
        return DefaultHighScoreGames();
    std::vector<clHighScoreGame> games;
    games.reserve(gListGameCount);
    for (u32 i = 0; i < gListGameCount; ++i) {
        const clGameItem& item = gListItems[i];
        // Items with no table entry are passed over first, which also keeps the IsEditor call off
        // a null pointer.
        if (item.entry == nullptr || item.entry->IsEditor())
            continue;
        games.push_back({ item.entry, true, item.favorite, item.mostPlayed, item.mostRecent });
    }
    return games;
}

clGameList* CurrentList()
{
    // The cast holds only because IsGameList is asked first; during another game, or with none,
    // callers get null and must test it.
    return gCurrentGame && gCurrentGame->IsGameList() ? static_cast<clGameList*>(gCurrentGame) : nullptr;
}

clPreferencesHooks ListPreferencesHooks()
{
    clPreferencesHooks hooks;
    hooks.addName = [](QWidget* parent, char* name, u32 length) {
        clAddDialog dialog;
        if (!dialog.Run(parent))
            return false;
        dialog.GetName(name, length);
        return true;
    };
    hooks.addGames = [](QWidget* parent, u32 count, const char* const* names, bool* favourite) {
        clAddGamesDialog dialog;
        dialog.SetGames(count, names, favourite);
        return dialog.Run(parent);
    };
    hooks.showBusy = [](QWidget*, const char* text) -> std::function<void()> {
        // The returned closure shares ownership of the window, so it outlives this lambda until
        // the caller drops the closure. A window that does not open still yields a callable that
        // does nothing.
        auto busy = std::make_shared<clBusyDialog>();
        if (!busy->Open(text))
            return [] { };
        return [busy] { busy->Close(); };
    };
    hooks.setListFavourite = [](u32 index, bool favourite) {
        if (clGameList* list = CurrentList())
            if (clGameItem* item = list->GetItem(index))
                item->favorite = favourite;
    };
    return hooks;
}

} // namespace

void InstallListDialogHooks()
{
    clGameList::SetStatisticsDialog([](const clGameInfo& entry, const char* key, clStatistics& statistics) {
        ShowGameStatistics(entry, key, statistics);
    });
    SetHighScoreGameSource(ListedHighScoreGames);
    SetPreferencesHooks(ListPreferencesHooks());
}
