/*
 * Gives several kinds of Qt text widget one way to read and write plain text. IsTextWidget decides
 * what both classes accept, and TextOf and SetTextOf find the real widget type at each call, so a
 * new kind must be added to all three. clStaticText can also create its own label and fit it to
 * its text, while clTextBox adds clearing and appending. The two treat null text differently:
 * clStaticText ignores it, clTextBox clears on a null QString.
 */
#include "library/ui/clStaticText.h"

#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "platform/widgets/PaneLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {

// The text of whichever text widget a resource used for the field.
bool IsTextWidget(const QWidget* view)
{
    return qobject_cast<const QLabel*>(view) || qobject_cast<const platform::PaneLabel*>(view)
        || qobject_cast<const QLineEdit*>(view) || qobject_cast<const QPlainTextEdit*>(view)
        || qobject_cast<const QTextEdit*>(view);
}

QString TextOf(const QWidget* view)
{
    if (auto* label = qobject_cast<const QLabel*>(view))
        return label->text();
    if (auto* pane = qobject_cast<const platform::PaneLabel*>(view))
        return pane->text();
    if (auto* line = qobject_cast<const QLineEdit*>(view))
        return line->text();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(view))
        return plain->toPlainText();
    // Reads the text without its formatting.
    if (auto* rich = qobject_cast<const QTextEdit*>(view))
        return rich->toPlainText();
    return QString();
}

void SetTextOf(QWidget* view, const QString& text)
{
    if (!view)
        return;
    // Blocking keeps edit widgets from reporting text set by code as a change, so slots on their
    // textChanged signal do not run.
    const QSignalBlocker blocker(view);
    if (auto* label = qobject_cast<QLabel*>(view))
        label->setText(text);
    else if (auto* pane = qobject_cast<platform::PaneLabel*>(view))
        pane->setText(text);
    else if (auto* line = qobject_cast<QLineEdit*>(view))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(view))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(view))
        rich->setPlainText(text);
}

QWidget* ContentOf(QWidget* parent)
{
    // A top-level window is replaced by its content view, so new labels go inside that view;
    // another widget serves as the parent itself.
    if (!parent || !parent->isWindow())
        return parent;
    clWindow window;
    window.Initialize(parent);
    return window.GetContentView();
}

} // namespace

clStaticText::clStaticText(QWidget* field)
{
    if (!Initialize(field))
        Throw("clStaticText::Initialize");
}

bool clStaticText::Accepts(QWidget* view) const
{
    return IsTextWidget(view);
}

bool clStaticText::Create(QWidget* parent, const clFrame& frame, const char* text)
{
    const std::optional<QString> value = UiTextFromUtf8(text);
    return value && Create(parent, frame, *value);
}

bool clStaticText::Create(QWidget* parent, const clFrame& frame, const QString& text)
{
    QWidget* content = ContentOf(parent);
    if (!content || text.isNull())
        return false;
    // The label is a child of the content widget, which deletes it along with itself.
    auto* label = new QLabel(text, content);
    // Without this QLabel guesses the format, and a text such as "<b>Total</b>" would appear as
    // bold markup instead of as written.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
    // A child added to a parent that is already visible stays hidden until it is shown.
    label->show();
    return clControl::Initialize(label);
}

bool clStaticText::Create(clWindow* parent, const clFrame& frame, const char* text)
{
    return parent && Create(parent->GetWindow(), frame, text);
}

bool clStaticText::Create(clWindow* parent, const clFrame& frame, const QString& text)
{
    return parent && Create(parent->GetWindow(), frame, text);
}

void clStaticText::SetText(const char* text)
{
    if (const std::optional<QString> value = UiTextFromUtf8(text))
        SetTextOf(GetView(), *value);
}

void clStaticText::SetText(const QString& text)
{
    // An empty but non-null string passes and blanks the field.
    if (!text.isNull())
        SetTextOf(GetView(), text);
}

QString clStaticText::GetText() const
{
    return GetView() ? TextOf(GetView()) : QString();
}

bool clStaticText::GetText(char* buffer, u32 length) const
{
    return GetView() && UiCopyText(TextOf(GetView()), buffer, length);
}

void clStaticText::SizeToFit()
{
    QWidget* view = GetView();
    if (!view)
        return;
    auto* label = qobject_cast<QLabel*>(view);
    // Only a word-wrapping label needs the width worked out below; for the rest the size hint is
    // enough.
    if (!label || !label->wordWrap()) {
        view->resize(view->sizeHint());
        return;
    }
    // The unwrapped width of the text, but never wider than the label was drawn.
    const QMargins margins = label->contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * label->margin();
    // The huge rectangle and the missing word-wrap flag let lines break just where the text itself
    // has line breaks.
    const QRect lines
        = label->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, label->text());
    // With no margins, a label 200 wide whose longest line is 80 shrinks to 81, while a line of
    // 300 keeps it at 200 and wraps. The present width is the upper limit, so fitting a longer
    // text later adds height, not width. The floor of 1 keeps the width positive.
    const int width = std::max(1, std::min(label->width(), lines.width() + extra + 1));
    label->resize(width, label->heightForWidth(width));
}

clTextBox::clTextBox(QWidget* field)
{
    if (!Initialize(field))
        Throw("clTextBox::Initialize");
}

bool clTextBox::Accepts(QWidget* view) const
{
    return IsTextWidget(view);
}

void clTextBox::Clear()
{
    SetTextOf(GetView(), QString());
}

void clTextBox::SetText(const QString& text)
{
    SetTextOf(GetView(), text.isNull() ? QString() : text);
}

void clTextBox::SetText(const char* text)
{
    // A null pointer leaves the box unchanged, but text that yields no value in the conversion
    // clears it.
    if (!text)
        return;
    SetTextOf(GetView(), UiTextFromUtf8(text).value_or(QString()));
}

void clTextBox::AppendText(const char* text)
{
    if (const std::optional<QString> value = UiTextFromUtf8(text))
        AppendText(*value);
}

void clTextBox::AppendText(const QString& text)
{
    // The whole text is read, joined and set again, so the cost grows with the content, and
    // formatting in a QTextEdit is lost. A null text adds nothing and skips the rewrite.
    if (GetView() && !text.isNull())
        SetTextOf(GetView(), TextOf(GetView()) + text);
}

bool clTextBox::GetText(char* buffer, u32 length) const
{
    // Returns false without a view; otherwise the result of UiCopyText decides.
    return GetView() && UiCopyText(TextOf(GetView()), buffer, length);
}

QString clTextBox::GetText() const
{
    return GetView() ? TextOf(GetView()) : QString();
}
