/*
 * Wraps Qt buttons and check boxes, either adopted from a window or made here. The constructors
 * hand an existing widget to Initialize, while Create builds a push button that sends its action
 * to the engine when clicked. The setters fetch the widget through GetButton on each call, do
 * nothing without one, and pick the Qt call that suits its real class.
 */
#include "library/ui/clButton.h"

#include "library/core/clImage.h"
#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "platform/EngineActions.h"
#include "platform/WindowResources.h"
#include "platform/widgets/PictureButton.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace {

// No title means the old one stays; an empty string, by contrast, clears it.
void SetButtonTitle(QAbstractButton* button, const std::optional<QString>& title)
{
    if (!button || !title)
        return;
    const QSignalBlocker blocker(button);
    button->setText(*title);
}

} // namespace

clButton::clButton(QWidget* button)
{
    if (!Initialize(button))
        Throw("clButton::Initialize");
}

// Any Qt button will do, including radio and tool buttons; the setters sort out the differences by
// casting.
bool clButton::Accepts(QWidget* view) const
{
    return qobject_cast<QAbstractButton*>(view) != nullptr;
}

bool clButton::Create(const char* title, const clFrame& frame, clWindow* parent, const char* action)
{
    // When the title does not convert, no button is made.
    const std::optional<QString> text = UiTextFromUtf8(title);
    return text && Create(*text, frame, parent, action);
}

bool clButton::Create(const QString& title, const clFrame& frame, clWindow* parent, const char* action)
{
    const std::optional<QString> selector = UiTextFromUtf8(action);
    // A null title is refused but an empty one is allowed, for a button that shows just an image.
    // The action must not be empty.
    if (title.isNull() || !selector || selector->isEmpty())
        return false;
    QWidget* content = parent ? parent->GetContentView() : nullptr;
    auto made = std::make_unique<QPushButton>(title, content);
    QPushButton* button = made.get();
    button->setGeometry(frame.origin.h, frame.origin.v, frame.size.width, frame.size.height);
    button->setProperty(platform::ResourceProperty::Action, *selector);
    // A target other than the owner makes KWBDialog leave the click alone. Its Esc and Return
    // handling looks at the action without the target, so it can still find this button.
    button->setProperty(platform::ResourceProperty::Target, QStringLiteral("engine"));
    // Only the user's click is an action; clicked() is never sent by the setters.
    QObject::connect(button, &QAbstractButton::clicked, button,
        [button, selector = *selector] { platform::SendEngineAction(selector, button); });
    if (content) {
        // The content view is the Qt parent and will delete the button, so the unique_ptr has to
        // let go or it would be deleted here as well. A child added to a window already on screen
        // stays hidden until show().
        made.release(); // the window owns it now
        button->show();
        clControl::Initialize(button);
    } else {
        // With no parent to own the button, ownership goes to BindMade.
        BindMade(std::move(made));
    }
    return true;
}

void clButton::SetTitle(const char* title)
{
    SetButtonTitle(GetButton(), UiTextFromUtf8(title));
}

void clButton::SetTitle(const QString& title)
{
    SetButtonTitle(GetButton(), UiText(title));
}

void clButton::SetImage(const QPixmap& image)
{
    QAbstractButton* button = GetButton();
    if (!button)
        return;
    if (auto* picture = qobject_cast<platform::PictureButton*>(button)) {
        picture->setPicture(image);
        return;
    }
    button->setIcon(QIcon(image));
    // The icon size follows the image, or the style's small default would shrink it. An image of
    // 64 by 64 pixels at a device pixel ratio of 2 gives 32 by 32. A null image clears the icon
    // and leaves the size.
    if (!image.isNull())
        button->setIconSize(image.deviceIndependentSize().toSize());
}

void clButton::SetImage(const QImage& image)
{
    SetImage(QPixmap::fromImage(image));
}

void clButton::SetImage(clImage& image)
{
    SetImage(&image);
}

void clButton::SetImage(clImage* image)
{
    if (!image || !GetButton())
        return;
    // Without a picture the button keeps the image it has, whereas a null QPixmap clears it.
    if (const QImage* picture = image->GetCGImage())
        SetImage(*picture);
}

// Borderless is the one style told apart; the others all mean a border. Flat is the opposite of
// bordered, hence the reversed tests. Other kinds of button are left unchanged.
void clButton::SetBezelStyle(clBezelStyle style)
{
    if (auto* push = qobject_cast<QPushButton*>(GetButton()))
        push->setFlat(style == clBezelStyle::Borderless);
    else if (auto* picture = qobject_cast<platform::PictureButton*>(GetButton()))
        picture->setBordered(style != clBezelStyle::Borderless);
}

// Sets the same property as SetBezelStyle, so the later call wins.
void clButton::SetBordered(bool bordered)
{
    if (auto* push = qobject_cast<QPushButton*>(GetButton()))
        push->setFlat(!bordered);
    else if (auto* picture = qobject_cast<platform::PictureButton*>(GetButton()))
        picture->setBordered(bordered);
}

clCheckBox::clCheckBox(QWidget* checkBox)
{
    if (!Initialize(checkBox))
        Throw("clButton::Initialize");
}

bool clCheckBox::Accepts(QWidget* view) const
{
    return qobject_cast<QAbstractButton*>(view) != nullptr;
}

void clCheckBox::SetCheck(bool check)
{
    QAbstractButton* button = GetButton();
    if (!button)
        return;
    // Keeps a state set by code from reaching handlers as though the user had toggled the box.
    const QSignalBlocker blocker(button);
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        box->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    } else {
        // Qt ignores setChecked on a button that is not checkable, so this has to come first.
        button->setCheckable(true);
        button->setChecked(check);
    }
}

bool clCheckBox::IsChecked() const
{
    QAbstractButton* button = GetButton();
    // Compares the full state because isChecked() is also true for a partly checked box, which
    // counts as unchecked here.
    if (auto* box = qobject_cast<QCheckBox*>(button))
        return box->checkState() == Qt::Checked;
    return button && button->isCheckable() && button->isChecked();
}

void clCheckBox::SetTitle(const char* title)
{
    SetButtonTitle(GetButton(), UiTextFromUtf8(title));
}

void clCheckBox::SetTitle(const QString& title)
{
    SetButtonTitle(GetButton(), UiText(title));
}
