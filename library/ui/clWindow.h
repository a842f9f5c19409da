// clWindow: the program's handle on one top-level window.
#pragma once

#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QEvent;

// Binds a window that someone else owns (a window resource's controller, or the application);
// the wrapper forgets the window when it is destroyed. Frames are Qt's screen coordinates with
// the origin at the top left, decoration included; the content view is the window's client
// area (a main window's central widget). Every operation on an unbound wrapper does nothing,
// answers 0 or nullptr and leaves its out-parameters alone.
class clWindow {
public:
    clWindow() = default;
    // Throws clException("clWindow::Initialize") when given no window.
    explicit clWindow(QWidget* window);
    virtual ~clWindow();
    clWindow(const clWindow&) = delete;
    clWindow& operator=(const clWindow&) = delete;

    // Forgets the window; it is neither closed nor hidden.
    virtual void Close();

    // Binds the window (forgetting any earlier one); false and nothing bound for none.
    bool Initialize(QWidget* window);
    QWidget* GetWindow() const { return window.data(); }

    void Show();
    // As Show, but while a modal session runs the window is not brought to the front: a sheet
    // up over it (Preferences, where a change of player deals again) stays where the player can
    // reach it, or its session would hold the run loop with nothing to end it.
    void ShowUnderSheets();
    void Hide();
    // Toggles between the maximised and the normal frame; the second form is the same
    // without the sender.
    void Zoom();
    void Zoom(QObject* sender);
    void Redraw();
    void RedrawRect(const clFrame& frame);
    void RedrawRect(const clRect& rect);
    void Update();

    void Move(i32 x, i32 y);
    void Resize(i32 width, i32 height);
    // Every setter goes through a clFrame, so values are cut to 16 bits on the way.
    void SetFrame(i32 x, i32 y, i32 width, i32 height);
    void SetFrame(const clFrame& frame);
    void SetFrame(const clRect& rect);
    i32 GetWidth() const;
    i32 GetHeight() const;
    void GetPosition(i32& x, i32& y) const;
    void GetSize(i32& width, i32& height) const;
    void GetFrame(clFrame& frame) const;
    void GetFrame(clRect& rect) const;
    // Writes the zero rectangle when no window is bound.
    void GetRect(clRect& rect) const;
    void GetContentSize(i32& width, i32& height) const;
    void GetContentOrigin(i32& x, i32& y) const;
    void GetContentFrame(clFrame& frame) const;
    void GetContentFrame(clRect& rect) const;
    void SetContentSize(i32 width, i32 height);
    void SetMinSize(i32 width, i32 height);
    void Center();

    // Strict UTF-8: a null text or one that is not well-formed leaves the title alone.
    void SetTitle(const char* title);
    void SetTitle(const QString& title);

    // Delivers the event to the window now; the caller keeps it.
    void SendEvent(QEvent* event);
    // Queues the event behind the waiting ones; the event loop takes it over.
    void PostEvent(std::unique_ptr<QEvent> event);

    QWidget* GetParentWindow() const;
    QWidget* GetContentView() const;

    // Scroll hooks: the play field scrolls itself, so these accept their arguments and do
    // nothing; the interface hub reports the board's extent through them.
    void ShowScrollBars() { }
    void HideScrollBars() { }
    void EnableHorizontalScroll() { }
    void DisableHorizontalScroll() { }
    void EnableVerticalScroll() { }
    void DisableVerticalScroll() { }
    void SetHorizontalScrollRange(i32 min, i32 max);
    void SetVerticalScrollRange(i32 min, i32 max);
    void GetScrollPosition(clPoint& position) const { position = clPoint(); }
    void GetScrollPosition(i32& position) const { position = 0; }

protected:
    QPointer<QWidget> window;

private:
    // Decoration around the client area: frame size minus client size.
    QSize Decoration() const;
};
