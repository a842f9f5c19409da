// Actions whose target is the application delegate: buttons and menu items made in code (and
// resource items with target "engine") send their selector here. The shell installs the
// handler at start-up; until then an action goes nowhere.
#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace platform {

using EngineActionHandler = std::function<void(const QString& selector, QObject* sender)>;

// Installs the handler (an empty one removes it); answers the one it replaces.
EngineActionHandler SetEngineActionHandler(EngineActionHandler handler);

// Sends the action to the installed handler; false when none is installed or the selector is
// empty.
bool SendEngineAction(const QString& selector, QObject* sender);

// Connects every control and menu item below root (root included) whose "action" property
// names a selector and whose "target" is "engine" to SendEngineAction: a QAction on trigger, a
// button on click, a pop-up on a choice, a text field on every edit (a search field filters as
// the player types). An object is wired once however often this runs; answers how many were
// wired now.
int WireEngineActions(QWidget* root);

} // namespace platform
