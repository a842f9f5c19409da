#include "shell/GameMenu.h"

#include "library/ui/clStatusBar.h"
#include "shell/clInterface.h"

#include <QCloseEvent>
#include <QMainWindow>

GameMenu::GameMenu(std::unique_ptr<QWidget> window, std::function<void()> onClose)
    : fWindow(std::move(window))
    , fOnClose(std::move(onClose))
{
    if (!fWindow)
        return;
    fWindow->installEventFilter(this);
    // The info bar hangs from the content's bottom edge, and the content also shrinks when a
    // toolbar is attached after the window was sized: follow the content, not the window.
    if (QMainWindow* main = Window(); main && main->centralWidget()) {
        fContent = main->centralWidget();
        fContent->installEventFilter(this);
    }
}

GameMenu::~GameMenu()
{
    if (fContent)
        fContent->removeEventFilter(this);
    if (fWindow)
        fWindow->removeEventFilter(this);
}

QMainWindow* GameMenu::Window() const
{
    return qobject_cast<QMainWindow*>(fWindow.get());
}

platform::TouchBar* GameMenu::MakeTouchBar() const
{
    return gInterface.mainTouchBar.GetTouchBar();
}

std::unique_ptr<platform::TouchBarItem> GameMenu::MakeItemForIdentifier(const QString& identifier)
{
    return gInterface.mainTouchBar.MakeItemForIdentifier(identifier);
}

bool GameMenu::eventFilter(QObject* watched, QEvent* event)
{
    const bool contentResized = watched == (fContent ? fContent.data() : fWindow.get());
    if (contentResized && event->type() == QEvent::Resize && gInterface.ListStatusBar())
        gInterface.ListStatusBar()->Place(0, 0);
    if (watched == fWindow.get() && event->type() == QEvent::Close) {
        // Quitting decides whether the window goes: a test play of the editor keeps it.
        event->ignore();
        if (fOnClose)
            fOnClose();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
