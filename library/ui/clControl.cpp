/*
 * Ties a wrapper to one widget, given directly or found by its tag, and forwards showing, focus
 * and geometry calls to it. The Initialize overloads all end in the one taking a widget, which
 * asks the virtual Accepts before binding. fView is a QPointer that turns null when the widget is
 * deleted, so the methods test it before use. fMade is set only for a widget handed over through
 * BindMade, and decides whether the wrapper owns what it shows.
 */
#include "library/ui/clControl.h"

#include "library/core/clException.h"
#include "library/ui/clWindow.h"
#include "platform/WindowResources.h"

#include <cmath>
#include <limits>

namespace {

i32 Truncate(double value)
{
    // NaN needs its own test because clamp would let it through. The clamp then keeps the cast in
    // range, as casting a double beyond i32 is undefined: -2.9 gives -2 and 1e12 gives 2147483647.
    if (std::isnan(value))
        return 0;
    const double limit = std::numeric_limits<i32>::max();
    return static_cast<i32>(std::trunc(std::clamp(value, -limit - 1.0, limit)));
}

QWidget* WindowOf(QWidget* windowOrView)
{
    return windowOrView ? windowOrView->window() : nullptr;
}

} // namespace

clControl::clControl(QWidget* view)
{
    // While this constructor runs, the base Accepts is the one called, so any non-null widget
    // binds. clComboBox and clEditBox therefore call Initialize in their own constructors, where
    // their own test applies.
    if (!Initialize(view))
        Throw("clControl::Initialize");
}

clControl::clControl(clWindow* window, i32 tag)
{
    if (!Initialize(window, tag))
        Throw("clControl::Initialize");
}

clControl::clControl(QWidget* windowOrView, i32 tag)
{
    if (!Initialize(windowOrView, tag))
        Throw("clControl::Initialize");
}

clControl::~clControl() = default;

void clControl::Throw(const char* where)
{
    throw clException(where);
}

bool clControl::Accepts(QWidget* view) const
{
    return view != nullptr;
}

bool clControl::Initialize(QWidget* view)
{
    // A refused widget returns before anything changes, so the earlier binding and its ownership
    // stay as they were.
    if (!view || !Accepts(view))
        return false;
    fMade.reset();
    fView = view;
    return true;
}

void clControl::BindMade(std::unique_ptr<QWidget> view)
{
    fView = view.get();
    fMade = std::move(view);
}

QWidget* clControl::FindTagged(QWidget* window, i32 tag)
{
    const auto carries = [tag](const QWidget* widget) {
        // A widget without the property fails the conversion, so a search for tag 0 does not pick
        // up untagged widgets.
        bool ok = false;
        const int value = widget->property(platform::ResourceProperty::Tag).toInt(&ok);
        return ok && value == tag;
    };
    if (!window)
        return nullptr;
    if (carries(window))
        return window;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (carries(child))
            return child;
    }
    return nullptr;
}

bool clControl::Initialize(clWindow* window, i32 tag)
{
    return window && Initialize(FindTagged(window->GetWindow(), tag));
}

bool clControl::Initialize(QWidget* windowOrView, i32 tag)
{
    return Initialize(FindTagged(WindowOf(windowOrView), tag));
}

void clControl::Destroy()
{
    if (fMade) {
        fView = nullptr;
        fMade.release()->deleteLater();
        return;
    }
    // The widget is hidden at once because its deletion waits for the event loop. fView is cleared
    // first, so a handler that hide sets off finds the control already unbound.
    if (QWidget* view = fView) {
        fView = nullptr;
        view->hide();
        view->deleteLater();
    }
}

void clControl::Show()
{
    // A control outside any window would come up as a window of its own.
    if (fView && !fView->isWindow())
        fView->setVisible(true);
}

void clControl::Hide()
{
    if (fView)
        fView->setVisible(false);
}

void clControl::Redraw()
{
    if (fView)
        fView->repaint();
}

void clControl::Enable()
{
    if (fView)
        fView->setEnabled(true);
}

void clControl::Disable()
{
    if (fView)
        fView->setEnabled(false);
}

void clControl::Focus(clWindow* window)
{
    if (window)
        Focus(window->GetWindow());
}

void clControl::Focus(QWidget* windowOrView)
{
    QWidget* window = WindowOf(windowOrView);
    if (fView && window && fView->window() == window)
        fView->setFocus(Qt::OtherFocusReason);
}

void clControl::SetOrigin(i32 x, i32 y)
{
    if (fView)
        fView->move(x, y);
}

void clControl::SetSize(i32 width, i32 height)
{
    if (fView)
        fView->resize(width, height);
}

void clControl::SetFrame(i32 x, i32 y, i32 width, i32 height)
{
    SetFrame(clFrame(x, y, width, height));
}

void clControl::SetFrame(const clFrame& frame)
{
    if (fView)
        fView->setGeometry(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
}

void clControl::SetFrame(const QRectF& frame)
{
    // Each number is truncated towards zero by itself: x 10.7 and width 20.9 become 10 and 20.
    if (fView)
        fView->setGeometry(
            Truncate(frame.x()), Truncate(frame.y()), Truncate(frame.width()), Truncate(frame.height()));
}

void clControl::SetFrame(const clRect& rect)
{
    SetFrame(clFrame(rect));
}

void clControl::GetPosition(i32& x, i32& y) const
{
    // Without a widget the outputs keep the caller's values, while GetFrame into a clRect zeroes
    // its output.
    if (!fView)
        return;
    x = fView->x();
    y = fView->y();
}

void clControl::GetSize(i32& width, i32& height) const
{
    if (!fView)
        return;
    width = fView->width();
    height = fView->height();
}

void clControl::GetFrame(clFrame& frame) const
{
    if (fView)
        frame.Set(fView->x(), fView->y(), fView->width(), fView->height());
}

void clControl::GetFrame(clRect& rect) const
{
    if (!fView) {
        rect = clRect();
        return;
    }
    rect = clFrame(fView->x(), fView->y(), fView->width(), fView->height()).rect;
}

i32 clControl::GetWidth() const
{
    return fView ? fView->width() : 0;
}

i32 clControl::GetHeight() const
{
    return fView ? fView->height() : 0;
}
