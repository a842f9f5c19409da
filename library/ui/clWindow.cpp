/*
 * Drives a Qt window through a pointer it does not own. Positions and sizes mean the whole frame,
 * decoration included, while Qt sizes the client area, so moves and resizes funnel into
 * SetFrame(const clFrame&), which converts between the two. The content methods work on whatever
 * GetContentView picks and measure from the frame's top left. Once the pointer is empty, the
 * public calls do nothing, and the getters that fill references leave the caller's values alone,
 * except GetRect, which resets its rectangle first.
 */
#include "library/ui/clWindow.h"

#include "library/core/clException.h"
#include "platform/ModalSession.h"
#include "platform/Utf8.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>

#include <cstring>

clWindow::clWindow(QWidget* window)
{
    if (!Initialize(window))
        throw clException("clWindow::Initialize");
}

clWindow::~clWindow() = default;

void clWindow::Close()
{
    // Only the wrapper lets go: the widget is neither hidden nor deleted, and later calls find no
    // window.
    window.clear();
}

bool clWindow::Initialize(QWidget* newWindow)
{
    // A null widget is refused before the assignment, so a window attached earlier stays attached.
    if (!newWindow)
        return false;
    window = newWindow;
    return true;
}

void clWindow::Show()
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void clWindow::ShowUnderSheets()
{
    if (!window)
        return;
    // During a modal session the window appears without being raised or activated, so it does not
    // take the front or the focus from the session's window.
    if (platform::ModalSessionRunning())
        window->show();
    else
        Show();
}

void clWindow::Hide()
{
    if (window)
        window->hide();
}

void clWindow::Zoom()
{
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

void clWindow::Zoom(QObject* sender)
{
    (void)sender;
    Zoom();
}

void clWindow::Redraw()
{
    // A widget's repaint covers the children inside its area.
    if (window)
        window->update();
}

void clWindow::RedrawRect(const clFrame& frame)
{
    // The rectangle is in the content view's own coordinates, not the frame's, and is painted
    // later by the event loop.
    if (QWidget* content = GetContentView())
        content->update(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
}

void clWindow::RedrawRect(const clRect& rect)
{
    RedrawRect(clFrame(rect));
}

// Draws now what waits to be drawn, and nothing more: the pending update of the window (an undo
// on the play field repaints its tiles, not the whole field).
void clWindow::Update()
{
    if (window && window->isVisible())
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
}

// What the title bar and borders add to the client size: a frame of 816 by 639 around a client of
// 800 by 600 gives 16 by 39. It dereferences the window unchecked, so callers test the pointer
// first.
QSize clWindow::Decoration() const
{
    return window->frameGeometry().size() - window->geometry().size();
}

void clWindow::Move(i32 x, i32 y)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    SetFrame(x, y, frame.width(), frame.height());
}

void clWindow::Resize(i32 width, i32 height)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    SetFrame(frame.x(), frame.y(), width, height);
}

void clWindow::SetFrame(i32 x, i32 y, i32 width, i32 height)
{
    SetFrame(clFrame(x, y, width, height));
}

void clWindow::SetFrame(const clFrame& frame)
{
    if (!window)
        return;
    const QSize decoration = Decoration();
    // Qt takes the client size; the origin of a top-level widget is its frame's.
    window->move(frame.origin.h, frame.origin.v);
    // With a decoration of 16 by 39, a requested frame of 816 by 639 becomes a client size of 800
    // by 600.
    window->resize(frame.size.width - decoration.width(), frame.size.height - decoration.height());
}

void clWindow::SetFrame(const clRect& rect)
{
    SetFrame(clFrame(rect));
}

i32 clWindow::GetWidth() const
{
    return window ? window->frameGeometry().width() : 0;
}

i32 clWindow::GetHeight() const
{
    return window ? window->frameGeometry().height() : 0;
}

void clWindow::GetPosition(i32& x, i32& y) const
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    x = frame.x();
    y = frame.y();
}

void clWindow::GetSize(i32& width, i32& height) const
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    width = frame.width();
    height = frame.height();
}

void clWindow::GetFrame(clFrame& frame) const
{
    if (window)
        frame = clFrame(QRectF(window->frameGeometry()));
}

void clWindow::GetFrame(clRect& rect) const
{
    if (window)
        rect = clFrame(QRectF(window->frameGeometry())).rect;
}

void clWindow::GetRect(clRect& rect) const
{
    // Reset first because GetFrame writes nothing without a window; the caller then gets a default
    // rectangle rather than stale values.
    rect = clRect();
    GetFrame(rect);
}

void clWindow::GetContentSize(i32& width, i32& height) const
{
    if (QWidget* content = GetContentView()) {
        width = content->width();
        height = content->height();
    }
}

void clWindow::GetContentOrigin(i32& x, i32& y) const
{
    QWidget* content = GetContentView();
    if (!content)
        return;
    // Inside the window: from the frame's top left to the content's top left.
    const QPoint contentOnScreen = content == window
        ? window->geometry().topLeft()
        : content->mapTo(window, QPoint(0, 0)) + window->geometry().topLeft();
    // With the frame at (100, 100), the client at (108, 131) and the content 24 below the client's
    // top, the offset is (8, 55).
    const QPoint offset = contentOnScreen - window->frameGeometry().topLeft();
    x = offset.x();
    y = offset.y();
}

void clWindow::GetContentFrame(clFrame& frame) const
{
    QWidget* content = GetContentView();
    if (!content)
        return;
    i32 x = 0;
    i32 y = 0;
    GetContentOrigin(x, y);
    frame = clFrame(x, y, content->width(), content->height());
}

void clWindow::GetContentFrame(clRect& rect) const
{
    clFrame frame;
    // Checked here because the overload below leaves its frame untouched without content, and the
    // default frame would then overwrite the caller's rectangle.
    if (!GetContentView())
        return;
    GetContentFrame(frame);
    rect = frame.rect;
}

void clWindow::SetContentSize(i32 width, i32 height)
{
    if (width <= 0 || height <= 0)
        return;
    // Starting from the requested size makes a missing window look already right, so the call ends
    // at the comparison. Otherwise the difference goes to the frame: content 800 by 580 in a frame
    // of 816 by 659, asked for 1000 by 700, gives a frame of 1016 by 779.
    i32 contentWidth = width;
    i32 contentHeight = height;
    GetContentSize(contentWidth, contentHeight);
    if (contentWidth == width && contentHeight == height)
        return;
    i32 frameWidth = 0;
    i32 frameHeight = 0;
    GetSize(frameWidth, frameHeight);
    // The decoration keeps its size; the top-left corner stays where it is.
    Resize(frameWidth - contentWidth + width, frameHeight - contentHeight + height);
}

void clWindow::SetMinSize(i32 width, i32 height)
{
    if (!window || width < 1 || height < 1)
        return;
    // The minimum is given for the frame but Qt applies it to the client area; a minimum smaller
    // than the decoration is held at 0.
    const QSize decoration = Decoration();
    const clSize size(width, height);
    window->setMinimumSize(
        std::max(0, size.width - decoration.width()), std::max(0, size.height - decoration.height()));
}

void clWindow::Center()
{
    if (!window)
        return;
    QScreen* screen = window->screen();
    if (!screen)
        return;
    // Centring the frame rather than the client area counts the title bar, and move takes the
    // frame's top left, so no decoration is subtracted.
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

void clWindow::SetTitle(const char* title)
{
    if (!title)
        return;
    const std::size_t length = std::strlen(title);
    if (!platform::IsValidUtf8(title, length))
        return;
    SetTitle(QString::fromUtf8(title, static_cast<qsizetype>(length)));
}

void clWindow::SetTitle(const QString& title)
{
    if (window && !title.isNull())
        window->setWindowTitle(title);
}

void clWindow::SendEvent(QEvent* event)
{
    // Delivered before the call returns; the event still belongs to the caller.
    if (window && event)
        QCoreApplication::sendEvent(window, event);
}

void clWindow::PostEvent(std::unique_ptr<QEvent> event)
{
    // Qt's queue deletes a posted event, so ownership is released only once a window is there to
    // receive it; otherwise the unique_ptr frees it on return.
    if (window && event)
        QCoreApplication::postEvent(window, event.release());
}

QWidget* clWindow::GetParentWindow() const
{
    if (!window || !window->parentWidget())
        return nullptr;
    return window->parentWidget()->window();
}

QWidget* clWindow::GetContentView() const
{
    if (!window)
        return nullptr;
    // A main window without a central widget falls through to the window itself, so the result is
    // null only when no window is attached.
    if (auto* main = qobject_cast<QMainWindow*>(window.data())) {
        if (main->centralWidget())
            return main->centralWidget();
    }
    return window;
}

void clWindow::SetHorizontalScrollRange(i32 min, i32 max)
{
    (void)min;
    (void)max;
}

void clWindow::SetVerticalScrollRange(i32 min, i32 max)
{
    (void)min;
    (void)max;
}
