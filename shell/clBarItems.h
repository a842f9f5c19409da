// The items of the four bars: identifiers, actions, pictures and texts, shared by the toolbars
// and the touch bars.
#pragma once

#include <QString>
#include <QStringList>

// When an item of a game bar may be worked.
enum class clBarItemState { Always, Undo, Redo, UndoSnap, AutoMove, ClimbOff };

struct clBarItem {
    const char* name; // identifier after the prefix
    const char* action;
    const char* image; // picture name as the bars give it ("quit.icns")
    const char* label;
    const char* paletteLabel;
    const char* toolTip;
    clBarItemState state;
};

// Whether a game bar's item may be worked, from the remembered states and the climb mode.
bool BarItemEnabled(clBarItemState state, bool undo, bool redo, bool undoSnap, bool autoMove);

// "org.tilvora.<name>".
QString BarIdentifier(const char* name);
// The item of the main bars or the game bars named by the full identifier; null for another.
const clBarItem* FindMainBarItem(const QString& identifier);
const clBarItem* FindGameBarItem(const QString& identifier);
// Full identifiers of the names.
QStringList BarIdentifiers(std::initializer_list<const char*> names);
