/*
 * Arranges a strip of panes from the left edge, one pane at the right edge and a status text that
 * takes what is left between them. Initialize supplies the window and SetView the bar and text
 * field; until SetView has run, adding panes, placing and showing do nothing. Place sets the bar's
 * geometry and hands on to Layout, which works from the panes' current widths, so adding or
 * removing panes ends there too. The pane labels are children of the bar, while the wrappers
 * around them are held here.
 */
#include "library/ui/clStatusBar.h"

#include "library/core/clException.h"
#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "platform/widgets/PaneLabel.h"

#include <cmath>

namespace {

constexpr int kPaneGap = 8;

clFrame FrameOf(const QWidget* widget)
{
    return clFrame(widget->x(), widget->y(), widget->width(), widget->height());
}

i32 TruncateToInt(double value)
{
    // NaN and the infinities become 0, and the clamp keeps the cast within the range of i32,
    // outside which it would be undefined. Thus -3.7 gives -3 and 1e12 gives 2147483647.
    if (!std::isfinite(value))
        return 0;
    return static_cast<i32>(std::trunc(std::clamp(value, -2147483648.0, 2147483647.0)));
}

} // namespace

clStatusBar::clStatusBar(QWidget* window)
{
    if (!Initialize(window))
        throw clException("clStatusBar::Initialize");
}

clStatusBar::clStatusBar(clWindow* window)
{
    if (!Initialize(window))
        throw clException("clStatusBar::Initialize");
}

clStatusBar::~clStatusBar()
{
    DestroyPanes();
}

bool clStatusBar::Initialize(QWidget* window)
{
    if (!window)
        return false;
    fWindow = window;
    return true;
}

bool clStatusBar::Initialize(clWindow* window)
{
    return window && Initialize(window->GetWindow());
}

bool clStatusBar::SetView(QWidget* bar, QWidget* textField)
{
    if (!bar)
        return false;
    fBar = bar;
    if (!textField) {
        // Not in any window: the status setters just always have a target.
        fDetachedText = std::make_unique<QLabel>();
        fDetachedText->setGeometry(bar->geometry());
        textField = fDetachedText.get();
    }
    if (!fText.Initialize(textField))
        return false;
    // isHidden asks for the bar's own hidden state, so a bar in a window that is not on screen yet
    // still counts as visible.
    fVisible = !bar->isHidden();
    return true;
}

void clStatusBar::Layout()
{
    if (!fBar)
        return;
    // In a bar 400 wide and 20 high, panes of 50 and 60 stand at 0 and 58 and leave x at 126. A
    // right pane of 70 stands at 330, so the text ends at 322 and is 196 wide. A text 14 high is
    // centred at 3; one as high as the bar or higher gets the bar's height.
    const i32 textHeight = fText.GetHeight();
    const clFrame bar = FrameOf(fBar);
    const i32 height = bar.size.height;

    i32 x = 0;
    for (u32 slot = 0; slot < fPaneCount; ++slot) {
        if (clStaticText* pane = fPanes[slot].get()) {
            const i32 width = pane->GetWidth();
            pane->SetFrame(clFrame(x, 0, width, height));
            x += width + kPaneGap;
        }
    }
    i32 end = bar.size.width;
    if (fRightPane) {
        const i32 width = fRightPane->GetWidth();
        const i32 right = bar.size.width - width;
        fRightPane->SetFrame(clFrame(right, 0, width, height));
        end = right - kPaneGap;
    }

    clFrame text(x, 0, end - x, height);
    if (textHeight < height) {
        text.SetV((height - textHeight) / 2);
        text.SetHeight(textHeight);
    }
    // The status text normally stands beside the bar, in the bar's parent.
    QWidget* field = fText.GetView();
    // The frame so far is relative to the bar. A field with another parent needs the bar's origin
    // added: with the bar at (1, 280), a text at (126, 3) goes to (127, 283).
    if (field && field->parentWidget() != fBar.data())
        text.SetOrigin(text.origin.h + bar.origin.h, text.origin.v + bar.origin.v);
    fText.SetFrame(text);
}

void clStatusBar::Place(double y, double width)
{
    if (!fWindow || !fBar)
        return;
    clWindow window;
    window.Initialize(fWindow);
    const QWidget* content = window.GetContentView();
    const QSize contentSize = content ? content->size() : fWindow->size();
    const i32 barWidth = width > 0.0 ? TruncateToInt(width - 1.0) : contentSize.width();
    // y counts up from the bottom, as the window system the bar was designed for measures it.
    const i32 top = contentSize.height() - fBar->height() - TruncateToInt(y);
    // Qt measures down from the top: with content 300 high and a bar of 20, y 0 gives top 280 and
    // y 10 gives 270.
    fBar->setGeometry(1, top, barWidth, fBar->height());
    Layout();
}

void clStatusBar::Show()
{
    if (!fBar)
        return;
    // The detached status text, or a bar outside any window, stays unseen (clControl::Show).
    if (!fBar->isWindow())
        fBar->setHidden(false);
    fText.Show();
    for (u32 slot = 0; slot < fPaneCount; ++slot) {
        if (fPanes[slot])
            fPanes[slot]->Show();
    }
    if (fRightPane)
        fRightPane->Show();
    fVisible = true;
}

void clStatusBar::Hide()
{
    if (!fBar)
        return;
    fBar->setHidden(true);
    fText.Hide();
    for (u32 slot = 0; slot < fPaneCount; ++slot) {
        if (fPanes[slot])
            fPanes[slot]->Hide();
    }
    if (fRightPane)
        fRightPane->Hide();
    fVisible = false;
}

// The label starts with the sample as its text so that it can be measured. If the wrapper refuses
// it, the unique_ptr still owns the label and deletes it.
std::unique_ptr<clStaticText> clStatusBar::MakePane(const QString& sample, bool drawsAtOnce)
{
    // The clock's pane changes ten times a second: a label of fixed size that fills its own
    // background is all that repaints, not the bar and the window under it, and nothing is
    // laid out again.
    auto label = std::make_unique<platform::PaneLabel>(sample, fBar.data());
    label->setDrawsAtOnce(drawsAtOnce);
    label->setGeometry(0, 0, fBar->width(), fBar->height());
    label->show();
    auto pane = std::make_unique<clStaticText>();
    if (!pane->Initialize(label.get()))
        return nullptr;
    label.release(); // the bar owns it now
    // Fitting must come before the sample is replaced: the width taken here is the one Layout
    // reads from then on, whatever text the pane shows later.
    pane->SizeToFit();
    pane->SetText(QStringLiteral(""));
    return pane;
}

void clStatusBar::AddPane(const char* sample)
{
    if (const std::optional<QString> text = UiTextFromUtf8(sample))
        AddPane(*text);
}

void clStatusBar::AddPane(const QString& sample)
{
    if (sample.isNull() || fPaneCount >= kMaxPanes || !fBar)
        return;
    // The slot is filled before the count rises, so a pane that could not be made is not counted
    // and the next call uses the same slot.
    fPanes[fPaneCount] = MakePane(sample, false);
    if (!fPanes[fPaneCount])
        return;
    ++fPaneCount;
    Layout();
}

void clStatusBar::SetRightPane(const char* sample)
{
    if (const std::optional<QString> text = UiTextFromUtf8(sample))
        SetRightPane(*text);
}

void clStatusBar::SetRightPane(const QString& sample)
{
    if (sample.isNull() || !fBar)
        return;
    // The old pane goes before the new one is made, so there are never two at the right edge.
    if (fRightPane) {
        fRightPane->Destroy();
        fRightPane.reset();
    }
    // The right pane carries the clock: each tick draws in its own turn of the loop.
    fRightPane = MakePane(sample, true);
    if (fRightPane)
        Layout();
}

void clStatusBar::DestroyPanes()
{
    if (fRightPane) {
        fRightPane->Destroy();
        fRightPane.reset();
    }
    // Testing before decrementing lets the unsigned index reach 0 and stop: three panes are
    // visited as 2, 1, 0.
    for (u32 slot = fPaneCount; slot-- > 0;) {
        if (fPanes[slot]) {
            fPanes[slot]->Destroy();
            fPanes[slot].reset();
        }
    }
    fPaneCount = 0;
}

void clStatusBar::RemovePanes()
{
    DestroyPanes();
    // With the panes gone, x stays 0 and the end is the bar's full width, so the status text
    // widens over the whole bar.
    Layout();
    fText.SetText(QStringLiteral(""));
}

void clStatusBar::SetText(const char* text)
{
    fText.SetText(text);
}

void clStatusBar::SetText(const QString& text)
{
    fText.SetText(text);
}

void clStatusBar::SetPaneText(u32 index, const char* text)
{
    // An index with no pane behind it yields nullptr, and the text is dropped.
    if (clStaticText* pane = GetPane(index))
        pane->SetText(text);
}

void clStatusBar::SetPaneText(u32 index, const QString& text)
{
    if (clStaticText* pane = GetPane(index))
        pane->SetText(text);
}

void clStatusBar::SetRightPaneText(const char* text)
{
    if (fRightPane)
        fRightPane->SetText(text);
}

void clStatusBar::SetRightPaneText(const QString& text)
{
    if (fRightPane)
        fRightPane->SetText(text);
}

int clStatusBar::GetWidth() const
{
    // The bar is held by QPointer, so the width falls to 0 once the widget has been destroyed.
    return fBar ? fBar->width() : 0;
}

int clStatusBar::GetHeight() const
{
    return fBar ? fBar->height() : 0;
}

clStaticText* clStatusBar::GetPane(u32 index) const
{
    // The bound is the number of panes in use, not the size of the array.
    return index < fPaneCount ? fPanes[index].get() : nullptr;
}
