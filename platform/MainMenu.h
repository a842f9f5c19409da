// The application's main menu: one root QMenu whose submenus stand in the menu bars of the
// main windows. Switching the main menu swaps the bars' menus; a bar registered later gets
// the current ones at once.
#pragma once

class QMenu;
class QMenuBar;
class QObject;

namespace platform {

// The current main menu, or nullptr.
QMenu* MainMenu();
// Makes the menu the main menu and puts its submenus into every registered bar; nullptr
// leaves everything as it is.
void SetMainMenu(QMenu* menu);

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
