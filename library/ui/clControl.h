// The base of every control wrapper: one bound widget, with showing, enabling, focus and
// frame operations. Frames are in the coordinates of the widget's parent.
#pragma once

#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>

class clWindow;

class clControl {
public:
    clControl() = default;
    // Binding constructors throw "clControl::Initialize" when there is nothing to bind.
    explicit clControl(QWidget* view);
    clControl(clWindow* window, i32 tag);
    clControl(QWidget* windowOrView, i32 tag);
    virtual ~clControl();
    clControl(const clControl&) = delete;
    clControl& operator=(const clControl&) = delete;

    bool Initialize(QWidget* view);
    // The widget carrying the tag in the window (a view stands for its window).
    bool Initialize(clWindow* window, i32 tag);
    bool Initialize(QWidget* windowOrView, i32 tag);

    // Takes the widget out of its window for good (deleted on a later turn of the event loop,
    // never inside its own handler) and forgets it.
    void Destroy();

    // Nothing for a control that is in no window (made without one, or detached).
    void Show();
    void Hide();
    void Redraw();
    void Enable();
    void Disable();
    void Focus(clWindow* window);
    void Focus(QWidget* windowOrView);

    void SetOrigin(i32 x, i32 y);
    void SetSize(i32 width, i32 height);
    void SetFrame(i32 x, i32 y, i32 width, i32 height);
    void SetFrame(const clFrame& frame);
    void SetFrame(const QRectF& frame);
    void SetFrame(const clRect& rect);
    void GetPosition(i32& x, i32& y) const;
    void GetSize(i32& width, i32& height) const;
    void GetFrame(clFrame& frame) const;
    void GetFrame(clRect& rect) const; // the zero rectangle when unbound
    i32 GetWidth() const;
    i32 GetHeight() const;

    QWidget* GetView() const { return fView; }
    bool IsBound() const { return fView != nullptr; }

protected:
    // Subclasses accept only widgets of their own kind.
    virtual bool Accepts(QWidget* view) const;
    // Binds a widget that this wrapper made and that has no parent window: the wrapper then
    // owns it until Destroy or destruction.
    void BindMade(std::unique_ptr<QWidget> view);
    [[noreturn]] static void Throw(const char* where);

private:
    static QWidget* FindTagged(QWidget* window, i32 tag);

    QPointer<QWidget> fView;
    std::unique_ptr<QWidget> fMade;
};
