/*
 * Shows a window, then polls its native handle, which may not exist yet, until exposed.
 */
#include "support/ShownWindow.h"

#include "platform/RunLoop.h"

#include <QWidget>
#include <QWindow>

namespace tilvora::test {

bool ShowExposed(QWidget& window)
{
    window.show();
    return platform::WaitUntil([&window] { return window.windowHandle() && window.windowHandle()->isExposed(); }, 5, 5000);
}

} // namespace tilvora::test
