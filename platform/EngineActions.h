// Actions whose target is the application delegate: buttons and menu items made in code (and
// resource items with target "engine") send their selector here. The shell installs the
// handler at start-up; until then an action goes nowhere.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace platform {

using EngineActionHandler = std::function<void(const QString& selector, QObject* sender)>;

// Installs the handler (an empty one removes it); answers the one it replaces.
EngineActionHandler SetEngineActionHandler(EngineActionHandler handler);

// Sends the action to the installed handler; false when none is installed or the selector is
// empty.
bool SendEngineAction(const QString& selector, QObject* sender);

} // namespace platform
