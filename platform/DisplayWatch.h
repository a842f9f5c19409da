// The X server going away under the program. Qt's X connection ends the process on the spot
// when it finds its server gone, from inside the event loop or a drawing, with no way back for
// the program; its last act before that is a warning. That warning is heard here, on the main
// thread, while the program still stands: it can leave as at a logout and end itself.
#pragma once

#include <QString>

#include <functional>

namespace platform {

// From now on calls onLoss once, on the main thread, when the display the program shows on goes
// away; a later call replaces the call. onLoss is expected not to return (the process would end
// at once). Other messages go on to the handler that was installed before.
void WatchDisplayLoss(std::function<void()> onLoss);

// True for the toolkit's words on a lost display.
bool IsDisplayLossMessage(const QString& message);

} // namespace platform
