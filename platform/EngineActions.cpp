#include "platform/EngineActions.h"

#include <utility>

namespace platform {

namespace {
// The application delegate is one per process, as the platform's shared application is.
EngineActionHandler& Handler()
{
    static EngineActionHandler handler;
    return handler;
}
} // namespace

EngineActionHandler SetEngineActionHandler(EngineActionHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

bool SendEngineAction(const QString& selector, QObject* sender)
{
    if (selector.isEmpty() || !Handler())
        return false;
    // A copy, so that a handler that installs another one runs to its end.
    const EngineActionHandler handler = Handler();
    handler(selector, sender);
    return true;
}

} // namespace platform
