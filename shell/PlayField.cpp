/*
 * Turns what Qt delivers to the play window into calls on the interface hub. The constructor finds
 * the named child widgets and puts one event filter on the window, the view and the view's
 * viewport, and eventFilter sorts events by which of these received them. Pointer events come from
 * the viewport and pass through EventLocation, key presses come from the window or the view and
 * pass through KeyByte, and resizes and the close box come from the window. Pointer events, key
 * presses and resizes also request a deferred update, which ScheduleUpdate merges.
 */
#include "shell/PlayField.h"

#include "framework/clDisplay.h"
#include "platform/RunLoop.h"
#include "shell/clInterface.h"

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>

PlayField::PlayField(std::unique_ptr<QWidget> window, std::function<void()> onClose)
    : fWindow(std::move(window))
    , fOnClose(std::move(onClose))
{
    if (!fWindow)
        return;
    fScroll = fWindow->findChild<QWidget*>(QStringLiteral("scroll"));
    fView = fWindow->findChild<QGraphicsView*>(QStringLiteral("playfield"));
    if (fView) {
        // A scroll area's mouse events arrive at its viewport, not at the view, so the pointer
        // filter has to sit here.
        fClip = fView->viewport();
        fClip->setObjectName(QStringLiteral("clip"));
        // Keys belong to the game, not to the view's own scrolling.
        fView->setFocusPolicy(Qt::NoFocus);
        fClip->installEventFilter(this);
        fView->installEventFilter(this);
    }
    fWindow->setFocusPolicy(Qt::StrongFocus);
    fWindow->installEventFilter(this);
}

PlayField::~PlayField()
{
    // The window is destroyed after this body and after fOnClose, so a filter left in place could
    // still be called with members that are gone.
    if (fClip)
        fClip->removeEventFilter(this);
    if (fView)
        fView->removeEventFilter(this);
    if (fWindow)
        fWindow->removeEventFilter(this);
}

QMainWindow* PlayField::Window() const
{
    return qobject_cast<QMainWindow*>(fWindow.get());
}

void PlayField::AcceptMouseMovedEvents(bool accept)
{
    // Without tracking Qt sends moves only while a button is held: drags still arrive, plain
    // hovering does not.
    if (fClip)
        fClip->setMouseTracking(accept);
}

QPointF PlayField::EventLocation(const QPoint& viewportPosition) const
{
    if (!fView)
        return QPointF(0, -1);
    return fView->mapToScene(viewportPosition);
}

void PlayField::LayOut()
{
    QMainWindow* window = Window();
    if (!window || !fScroll || !window->centralWidget())
        return;
    const QSize content = window->centralWidget()->size();
    // The clamp keeps the height from going negative: content 20 high with 30 to spare gives 0,
    // not -10.
    fScroll->setGeometry(0, 0, content.width(), std::max(0, content.height() - gInterface.SpareHeight()));
}

platform::TouchBar* PlayField::MakeTouchBar() const
{
    return gInterface.gameTouchBar.GetTouchBar();
}

std::unique_ptr<platform::TouchBarItem> PlayField::MakeItemForIdentifier(const QString& identifier)
{
    return gInterface.gameTouchBar.MakeItemForIdentifier(identifier);
}

signed char PlayField::KeyByte(const QKeyEvent& event)
{
    // Ctrl is the command key: what the menus leave of it is no character for the game (Ctrl+H's
    // text is a Backspace, which would undo).
    if (event.modifiers() & Qt::ControlModifier)
        return 0;
    const QByteArray text = event.text().toUtf8();
    // Only the first UTF-8 byte counts, so a letter beyond ASCII arrives negative: é is C3 A9 and
    // yields -61.
    if (!text.isEmpty())
        return static_cast<signed char>(text.at(0));
    const int key = event.key();
    const bool moves = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down
        || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    const bool function = key >= Qt::Key_F1 && key <= Qt::Key_F35;
    // As a signed char 0xEF is -17, which is nonzero and so passes the caller's test.
    return moves || function ? static_cast<signed char>(0xEF) : 0;
}

bool PlayField::MouseEvent(QMouseEvent* event)
{
    const QPointF at = EventLocation(event->position().toPoint());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click instead of a press; without
    // this case that click would be lost.
    case QEvent::MouseButtonDblClick:
        if (event->button() == Qt::LeftButton)
            gInterface.MouseDown(at.x(), at.y());
        else if (event->button() == Qt::RightButton)
            gInterface.RightMouseDown(at.x(), at.y());
        else if (event->button() == Qt::MiddleButton)
            gInterface.OtherMouseDown();
        return true;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            gInterface.MouseUp(at.x(), at.y());
        return true;
    case QEvent::MouseMove: {
        // A move event has no button of its own, so the held state comes from buttons().
        if (event->buttons() & Qt::LeftButton)
            gInterface.MouseDragged(at.x(), at.y());
        else
            gInterface.MouseMoved(at.x(), at.y());
        // The edge bands are measured in the visible area, whatever the field's scrolling.
        gInterface.AutoScroll(event->position().x(), event->position().y());
        return true;
    }
    default:
        return false;
    }
}

void PlayField::Resized()
{
    LayOut();
    gDisplay.UpdateSize();
    gInterface.RefreshWindows();
}

void PlayField::ScheduleUpdate()
{
    // The window reports one update after a burst of events, on the next turn of the loop.
    if (fUpdatePending)
        return;
    fUpdatePending = true;
    platform::PerformLater(
        [this] {
            // Cleared before the call, so that an event arising during the update can schedule
            // another one.
            fUpdatePending = false;
            gInterface.WindowDidUpdate();
        },
        this);
}

bool PlayField::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == fClip.data()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
            || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
            const bool handled = MouseEvent(static_cast<QMouseEvent*>(event));
            ScheduleUpdate();
            return handled;
        }
        if (type == QEvent::Leave)
            gInterface.PointerLeftField();
        return false;
    }
    if (type == QEvent::KeyPress && (watched == fWindow.get() || watched == fView.data())) {
        if (const signed char byte = KeyByte(*static_cast<QKeyEvent*>(event)))
            gInterface.KeyDown(byte);
        ScheduleUpdate();
        // Consumed even when the byte is 0, so the key goes no further.
        return true;
    }
    if (watched != fWindow.get())
        return false;
    if (type == QEvent::Resize) {
        Resized();
        ScheduleUpdate();
    } else if (type == QEvent::Close) {
        // Both steps are needed: ignoring makes Qt refuse the close, and returning true keeps the
        // event from the window's own handler, which could accept it again.
        event->ignore();
        if (fOnClose)
            fOnClose();
        return true;
    }
    return false;
}
