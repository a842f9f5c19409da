// The application's main menu: one root QMenu whose submenus stand in the menu bars of the
// main windows. Switching the main menu swaps the bars' menus; a bar registered later gets
// the current ones at once.
#pragma once

class QAction;
class QMenu;
class QMenuBar;
class QObject;

namespace platform {

// The current main menu, or nullptr.
QMenu* MainMenu();
// Makes the menu the main menu and puts its submenus into every registered bar; nullptr
// leaves everything as it is. Its items' check marks stay the program's (KeepMarks).
void SetMainMenu(QMenu* menu);

// Qt turns a checkable item's mark over when the user chooses it, before the program hears of
// it. The program sets every mark itself, from its own state: an item kept so shows only what
// SetMark last set. KeepMarks covers a menu's items and submenus; both may be called again.
void KeepMark(QAction* item);
void KeepMarks(QMenu* menu);
// The program's way to set a mark: makes the item checkable and keeps its mark.
void SetMark(QAction* item, bool checked);

// The help menu of the current main menu, or nullptr.
QMenu* HelpMenu();
void SetHelpMenu(QMenu* menu);

// A menu bar that shows the main menu until it is removed or destroyed.
void AddMainMenuBar(QMenuBar* bar);
void RemoveMainMenuBar(QMenuBar* bar);

// The main menu attached to a window (or any other object that stands for one), as a
// window resource attaches it; nullptr when there is none.
QMenu* AttachedMenu(const QObject* owner);
void AttachMenu(QObject* owner, QMenu* menu);

} // namespace platform
