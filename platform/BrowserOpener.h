// Opening an address in the user's browser through the desktop's opener, xdg-open. Qt's own
// way answers true as soon as the opener has started, which says nothing of a browser (an
// opener with no browser to hand the address to fails a moment later): here the opener's end
// is watched, and a failing one is told.
#pragma once

#include <QString>

#include <functional>

namespace platform {

// Starts the opener on the address and answers at once: false when the address has no scheme
// or no opener could be started. onFailure runs later, from the event loop, when the opener
// ends with a failure. The opener is never stopped: the browser it starts outlives the
// program. Without xdg-open on the PATH, Qt's own way is taken, and its answer is all there is.
bool OpenInBrowser(const QString& address, std::function<void()> onFailure);

} // namespace platform
