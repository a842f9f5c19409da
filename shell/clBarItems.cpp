/*
 * Keeps the rows for the main bars and the game bars and finds them by full identifier. Callers
 * turn short names into identifiers with BarIdentifier, and one of the two finders takes the same
 * prefix off again before it compares names. A found row's state goes to BarItemEnabled together
 * with the flags the caller remembers, while the climb mode is read from the global settings at
 * that moment. The tables are constant, so a pointer to a row stays valid for the whole run.
 */
#include "shell/clBarItems.h"

#include "shell/clSettings.h"

#include <cstring>
#include <iterator>

namespace {

// BarIdentifier puts this in front and Find takes it off, so identifiers saved elsewhere stop
// matching if it changes.
constexpr char kPrefix[] = "org.tilvora.";

// A name may stand in both tables, as "website" does, so a lookup has to say which set of bars it
// means.
constexpr clBarItem kMainItems[] = {
    { "quit", "Quit:", "quit.icns", "Quit", "Quit", "Quits Tilvora", clBarItemState::Always },
    { "random", "Random:", "random.icns", "Random", "Random", "Starts a random game", clBarItemState::Always },
    { "options", "Preferences:", "options.icns", "Preferences", "Preferences", "Opens the preferences dialog",
        clBarItemState::Always },
    { "highscores", "HighScores:", "scores.icns", "High Scores", "High Scores", "Opens the high scores dialog",
        clBarItemState::Always },
    { "climbmode", "ClimbMode:", "noclimb.icns", "Climb Mode", "Climb Mode", "Turns Climb Mode off and on",
        clBarItemState::Always },
    { "helpcenter", "HelpCenter:", "help.icns", "Help", "Help", "Shows the Help Center", clBarItemState::Always },
    { "website", "WebSite:", "website.icns", "Web Site", "Web Site", "Launches the Tilvora web site",
        clBarItemState::Always },
};

// New and Select carry ClimbOff and are disabled while the climb mode is on; Next and Restart stay
// enabled then.
constexpr clBarItem kGameItems[] = {
    { "close", "Close:", "close.icns", "Close", "Close", "Closes the game and returns to the game list",
        clBarItemState::Always },
    { "undo", "Undo:", "undo.icns", "Undo", "Undo", "Undoes a game action", clBarItemState::Undo },
    { "redo", "Redo:", "redo.icns", "Redo", "Redo", "Redoes a game action", clBarItemState::Redo },
    { "snapshot", "Snapshot:", "snapshot.icns", "Snapshot", "Snapshot",
        "Takes a snapshot of the current game position", clBarItemState::Always },
    { "undosnap", "UndoSnap:", "undosnap.icns", "UndoSnap", "Undo to Snapshot",
        "Reverts to the snapshot game position", clBarItemState::UndoSnap },
    { "automove", "AutoMove:", "automove.icns", "AutoMove", "AutoMove", "Performs all available foundation moves",
        clBarItemState::AutoMove },
    { "new", "New:", "new.icns", "New Game", "New Game", "Starts a new game deal chosen at random",
        clBarItemState::ClimbOff },
    { "next", "Next:", "next.icns", "Next Game", "Next Game", "Start the next sequential game deal",
        clBarItemState::Always },
    { "restart", "Restart:", "restart.icns", "Restart", "Restart Game", "Restarts the current game deal",
        clBarItemState::Always },
    { "select", "Select:", "select.icns", "Select", "Select Game", "Opens a dialog for selecting a game deal",
        clBarItemState::ClimbOff },
    { "statistics", "Statistics:", "stats.icns", "Statistics", "Statistics", "Opens the game statistics dialog",
        clBarItemState::Always },
    { "rules", "Rules:", "rules.icns", "Rules", "How to Play", "Shows the rules to the current game",
        clBarItemState::Always },
    { "pause", "Pause:", "pause.icns", "Pause", "Pause", "Pauses or resumes the current game", clBarItemState::Always },
    { "website", "WebSite:", "website.icns", "Web Site", "Web Site", "Launches the Tilvora web site",
        clBarItemState::Always },
};

// N is deduced from the table, so a row added to either one is searched without a count to update.
template <std::size_t N> const clBarItem* Find(const clBarItem (&items)[N], const QString& identifier)
{
    // The comparison respects case, and a bare "quit" without the prefix finds nothing.
    if (!identifier.startsWith(QLatin1String(kPrefix)))
        return nullptr;
    // The prefix has 12 characters, so "org.tilvora.quit" leaves "quit".
    const QString name = identifier.mid(int(std::strlen(kPrefix)));
    for (const clBarItem& item : items) {
        if (name == QLatin1String(item.name))
            return &item;
    }
    // A name from the other table ends here too: "undo" is null among the main items.
    return nullptr;
}

} // namespace

bool BarItemEnabled(clBarItemState state, bool undo, bool redo, bool undoSnap, bool autoMove)
{
    // There is no default label: Always breaks out and shares the final true with a value outside
    // the enumeration.
    switch (state) {
    case clBarItemState::Undo: return undo;
    case clBarItemState::Redo: return redo;
    case clBarItemState::UndoSnap: return undoSnap;
    case clBarItemState::AutoMove: return autoMove;
    case clBarItemState::ClimbOff: return !gSettings.climbMode;
    case clBarItemState::Always: break;
    }
    return true;
}

QString BarIdentifier(const char* name)
{
    return QLatin1String(kPrefix) + QLatin1String(name);
}

const clBarItem* FindMainBarItem(const QString& identifier)
{
    return Find(kMainItems, identifier);
}

const clBarItem* FindGameBarItem(const QString& identifier)
{
    return Find(kGameItems, identifier);
}

QStringList BarIdentifiers(std::initializer_list<const char*> names)
{
    // The identifiers keep the order of the names given, and a repeated name is repeated.
    QStringList identifiers;
    for (const char* name : names)
        identifiers << BarIdentifier(name);
    return identifiers;
}
