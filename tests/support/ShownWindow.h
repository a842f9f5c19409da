// Showing a test's window: on an X server a window is shown when the server says so, some turns
// of the loop after show(); offscreen at once.
#pragma once

class QWidget;

namespace tilvora::test {

// Shows the window and runs the loop until it is exposed (at most five seconds); false when it
// never was.
bool ShowExposed(QWidget& window);

} // namespace tilvora::test
