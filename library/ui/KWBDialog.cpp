/*
 * Binds the widgets of one window to a clDialog and carries what the user does to it. AdoptWindow
 * runs the set-up once: Wire reads each widget's resource properties and connects signals, then
 * outlets are looked up, then windowDidLoad reaches the dialog. Later a signal passes through
 * PerformAction, which turns the selector into a member function, or goes straight to a delegate
 * method; both end in a call on dialog_ under a Dispatch guard. Esc and Return are turned into
 * button clicks, so they take the same path. setDialog has to come before the window is loaded, or
 * OnInit is not called.
 */
#include "library/ui/KWBDialog.h"

#include "library/ui/clDialog.h"
#include "platform/ModalSession.h"
#include "platform/WindowResources.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCloseEvent>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

#include <optional>

namespace {

// An absent or empty property counts as the owner here, so a control with an action needs no
// explicit target.
bool IsOwner(const QObject* object, const char* property)
{
    const QString value = platform::ResourceText(object, property);
    return value.isEmpty() || value == QLatin1String("owner");
}

// Stricter than IsOwner: the property must say "owner". Delegates are optional, and a widget
// without the property must not start sending messages.
bool NamesOwner(const QObject* object, const char* property)
{
    return platform::ResourceText(object, property) == QLatin1String("owner");
}

// The signal our own widget classes send when the user works them.
int UserSignalIndex(const QMetaObject* meta)
{
    // The first signature found wins. indexOfSignal wants the normalized form, without spaces or
    // argument names.
    for (const char* signature : { "stepped()", "colourChosen()" }) {
        const int index = meta->indexOfSignal(signature);
        if (index >= 0)
            return index;
    }
    return -1;
}

// isVisibleTo(window) asks whether the button would show if the window did, so a button on a
// hidden page is passed over, while one in a window not yet on screen still counts.
QAbstractButton* EnabledButton(QWidget* window, const QString& selector)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isEnabled() && button->isVisibleTo(window)
            && platform::ResourceText(button, platform::ResourceProperty::Action) == selector)
            return button;
    }
    return nullptr;
}

// A default button that is disabled or hidden is skipped, which lets HandleKey fall back to
// another one.
QPushButton* DefaultButton(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled() && button->isVisibleTo(window))
            return button;
    }
    return nullptr;
}

} // namespace

KWBDialog::KWBDialog() = default;

// The filter comes off first, so that events sent while the window is disposed of do not come back
// into a controller that is being destroyed. fWindow is a QPointer and reads null if the window
// has already gone.
KWBDialog::~KWBDialog()
{
    if (fWindow)
        fWindow->removeEventFilter(this);
    platform::DisposeWindow(fWindow.data());
}

bool KWBDialog::LoadWindow(const QString& name)
{
    if (fWindow)
        return false;
    std::unique_ptr<QWidget> loaded = platform::LoadWindowResource(name);
    if (!loaded)
        return false;
    // Ownership passes to AdoptWindow, which cannot refuse here: the widget is not null and
    // fWindow was tested above.
    return AdoptWindow(loaded.release());
}

// A false result leaves the window with the caller; after true it belongs to this controller.
bool KWBDialog::AdoptWindow(QWidget* window)
{
    if (!window || fWindow)
        return false;
    fWindow = window;
    // The order matters: ConnectOutlets must have filled a subclass's outlets before windowDidLoad
    // lets the dialog use them, and the signals are already connected by then.
    Wire();
    ConnectOutlets();
    windowDidLoad();
    return true;
}

void KWBDialog::Wire()
{
    fCloseCancels = NamesOwner(fWindow, platform::ResourceProperty::WindowDelegate);
    fWindow->installEventFilter(this);
    QList<QWidget*> widgets = fWindow->findChildren<QWidget*>();
    // findChildren leaves out the window itself, which may carry an action or delegate property of
    // its own.
    widgets.prepend(fWindow);
    for (QWidget* widget : widgets) {
        const QString selector = platform::ResourceText(widget, platform::ResourceProperty::Action);
        // A target other than the owner is skipped. Buttons made by clButton::Create name "engine"
        // and send their own action, so wiring them here would send it twice.
        if (!selector.isEmpty() && IsOwner(widget, platform::ResourceProperty::Target))
            WireAction(widget, selector);
        WireDelegates(widget);
    }
}

void KWBDialog::WireAction(QWidget* control, const QString& selector)
{
    // The selector is captured now, so changing the action property later does not affect these
    // connections. With this as the context object, they end with the controller.
    auto send = [this, control = QPointer<QWidget>(control), selector] {
        if (control)
            PerformAction(selector, control);
    };
    // Our own widgets first: a colour well is a button whose action is the chosen colour, not
    // the click that opens the chooser. Their signals carry no arguments; the slot reads the
    // sender's action.
    if (const int index = UserSignalIndex(control->metaObject()); index >= 0) {
        // The signal is known just by its index, so the connection is made between two
        // QMetaMethods, and the receiver has to be a real slot rather than a lambda.
        connect(control, control->metaObject()->method(index), this,
            metaObject()->method(metaObject()->indexOfSlot("SendUserAction()")));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::clicked, this, send);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // activated comes from the user's choice alone; currentIndexChanged would also report
        // changes made by code.
        connect(combo, &QComboBox::activated, this, send);
    } else if (auto* field = qobject_cast<QLineEdit*>(control)) {
        connect(field, &QLineEdit::returnPressed, this, send);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        WireSlider(slider, send);
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        // Unlike the click and activated signals, valueChanged also fires when code sets a
        // different value, so such a change sends the action too.
        connect(spin, &QSpinBox::valueChanged, this, send);
    }
}

void KWBDialog::WireSlider(QAbstractSlider* slider, const std::function<void()>& send)
{
    // A slider has no signal of the user's changes alone. Every change by mouse, wheel or key
    // is an action that Qt announces just before it sets the value, so a value change is the
    // user's when it lands where the last announced action put the slider.
    auto expected = std::make_shared<std::optional<int>>();
    connect(slider, &QAbstractSlider::actionTriggered, this,
        [slider, expected](int) { *expected = slider->sliderPosition(); });
    connect(slider, &QAbstractSlider::valueChanged, this, [expected, send](int value) {
        const bool user = expected->has_value() && **expected == value;
        // Cleared before sending, so a value the dialog sets in response is not taken for the
        // user's. It also drops a leftover: a key press at the maximum of 100 stores 100 without a
        // change, and the next change, say to 40, does not match and clears it.
        expected->reset();
        if (user)
            send();
    });
}

void KWBDialog::SendUserAction()
{
    // sender() is valid just while a signal is calling this slot, so this must not be called
    // directly. The action is read afresh, so a changed property takes effect at once.
    QObject* control = sender();
    const QString selector = platform::ResourceText(control, platform::ResourceProperty::Action);
    if (!selector.isEmpty())
        PerformAction(selector, control);
}

void KWBDialog::WireDelegates(QWidget* control)
{
    if (NamesOwner(control, platform::ResourceProperty::TextDelegate)) {
        auto edited = [this, control] { controlTextDidChange(control); };
        // textEdited reports the user's edits alone. The two multi-line editors offer textChanged,
        // which also fires when code replaces the text.
        if (auto* field = qobject_cast<QLineEdit*>(control))
            connect(field, &QLineEdit::textEdited, this, edited);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            connect(plain, &QPlainTextEdit::textChanged, this, edited);
        else if (auto* rich = qobject_cast<QTextEdit*>(control))
            connect(rich, &QTextEdit::textChanged, this, edited);
    }
    if (NamesOwner(control, platform::ResourceProperty::Delegate)) {
        if (auto* table = qobject_cast<QAbstractItemView*>(control))
            WatchSelection(table);
    }
}

void KWBDialog::WatchSelection(QAbstractItemView* table)
{
    // A view has no selection model until it is given a model. WatchSelection then has to be
    // called again once the model is set.
    if (!table || !table->selectionModel())
        return;
    QItemSelectionModel* selection = table->selectionModel();
    // Drops an earlier connection from this same selection model, so that a repeated call does not
    // report each change twice.
    disconnect(selection, nullptr, this, nullptr);
    connect(selection, &QItemSelectionModel::selectionChanged, this,
        [this, table = QPointer<QAbstractItemView>(table)] {
            if (table)
                tableViewSelectionDidChange(table);
        });
}

bool KWBDialog::PerformAction(const QString& selector, QObject* sender)
{
    using Action = void (KWBDialog::*)(QObject*);
    // The colon is part of the name and the match is exact and case-sensitive. A new action needs
    // an entry here or an override that handles it first.
    static const std::pair<const char*, Action> actions[] = {
        { "AcceptButton:", &KWBDialog::AcceptButton },
        { "CancelButton:", &KWBDialog::CancelButton },
        { "UpdateControls:", &KWBDialog::UpdateControls },
        { "ButtonPressed:", &KWBDialog::ButtonPressed },
        { "PopupValueChanged:", &KWBDialog::PopupValueChanged },
        { "SliderValueChanged:", &KWBDialog::SliderValueChanged },
        { "StepperValueChanged:", &KWBDialog::StepperValueChanged },
        { "TextFieldChanged:", &KWBDialog::TextFieldChanged },
        { "TableSelectionChanged:", &KWBDialog::TableSelectionChanged },
    };
    for (const auto& [name, action] : actions) {
        if (selector == QLatin1String(name)) {
            (this->*action)(sender);
            // True means the selector is known, not that anything happened: without a dialog the
            // handler returns quietly.
            return true;
        }
    }
    // A resource naming an action that no controller has: worth seeing while drawing it.
    qWarning("KWBDialog: no action %s", qUtf8Printable(selector));
    return false;
}

// weak_from_this().lock() gives an empty pointer when no shared_ptr owns the controller, where
// shared_from_this() would throw.
KWBDialog::Dispatch::Dispatch(KWBDialog* controller)
    : handler(controller->fWindow.data())
    , self(controller->weak_from_this().lock())
{
}

void KWBDialog::windowDidLoad()
{
    Dispatch guard(this);
    if (dialog_)
        dialog_->OnInit();
}

// OnAccept can refuse by returning false, and the window then stays open with accepted untouched.
void KWBDialog::AcceptButton(QObject* sender)
{
    (void)sender;
    Dispatch guard(this);
    if (!dialog_ || !dialog_->OnAccept())
        return;
    // OnAccept may have closed the dialog itself.
    if (!dialog_)
        return;
    // Set before Close, because Close may make the dialog give up this controller and leave
    // dialog_ null.
    dialog_->accepted = true;
    dialog_->Close();
}

// The mirror of AcceptButton: OnCancel may refuse, or may close the dialog itself, hence the
// second test of dialog_.
void KWBDialog::CancelButton(QObject* sender)
{
    (void)sender;
    Dispatch guard(this);
    if (!dialog_ || !dialog_->OnCancel())
        return;
    if (!dialog_)
        return;
    dialog_->accepted = false;
    dialog_->Close();
}

// Going through CancelButton gives the close box the same right of refusal as the Cancel button.
void KWBDialog::windowWillClose(QObject* window)
{
    CancelButton(window);
}

void KWBDialog::UpdateControls(QObject* sender)
{
    (void)sender;
    Dispatch guard(this);
    if (dialog_)
        dialog_->UpdateControls();
}

// The guard is built before dialog_ is read and lasts past the call, so the operation may close
// the dialog. A null sender is dropped here, whereas UpdateControls accepts one.
void KWBDialog::Forward(void (clDialog::*operation)(QObject*), QObject* sender)
{
    Dispatch guard(this);
    if (dialog_ && sender)
        (dialog_->*operation)(sender);
}

void KWBDialog::ButtonPressed(QObject* sender)
{
    Forward(&clDialog::ButtonPressed, sender);
}

void KWBDialog::PopupValueChanged(QObject* sender)
{
    Forward(&clDialog::PopupValueChanged, sender);
}

void KWBDialog::SliderValueChanged(QObject* sender)
{
    Forward(&clDialog::SliderValueChanged, sender);
}

void KWBDialog::StepperValueChanged(QObject* sender)
{
    Forward(&clDialog::StepperValueChanged, sender);
}

void KWBDialog::TextFieldChanged(QObject* sender)
{
    Forward(&clDialog::TextFieldChanged, sender);
}

void KWBDialog::TableSelectionChanged(QObject* sender)
{
    Forward(&clDialog::TableSelectionChanged, sender);
}

// Edits join the path of the TextFieldChanged: action, so the dialog has one place to handle both.
void KWBDialog::controlTextDidChange(QObject* field)
{
    TextFieldChanged(field);
}

void KWBDialog::tableViewSelectionDidChange(QObject* table)
{
    TableSelectionChanged(table);
}

// True swallows the event and false lets the window handle it. The filter sits on the window
// alone, so a key arrives here after the focused child has declined it.
bool KWBDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != fWindow)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier and must still count. With Shift, Ctrl or
        // Alt held, the key is left to the window.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        return HandleKey(key->key());
    }
    case QEvent::Close:
        return HandleClose(event);
    default:
        return false;
    }
}

bool KWBDialog::HandleKey(int key)
{
    QAbstractButton* button = nullptr;
    if (key == Qt::Key_Escape) {
        button = EnabledButton(fWindow, QStringLiteral("CancelButton:"));
        // A window without Cancel whose default button closes it (OK, Done): Esc closes it too.
        if (!button && !fWindow->findChildren<QAbstractButton*>().isEmpty()) {
            QPushButton* closing = DefaultButton(fWindow);
            if (closing
                && platform::ResourceText(closing, platform::ResourceProperty::Action)
                    == QLatin1String("AcceptButton:"))
                button = closing;
        }
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The default button wins whatever its action is; the AcceptButton: one is the fallback.
        button = DefaultButton(fWindow);
        if (!button)
            button = EnabledButton(fWindow, QStringLiteral("AcceptButton:"));
    } else {
        return false;
    }
    // click() sends the button's usual signals, so the action runs as if by mouse. It may close
    // the window, so nothing below touches it.
    if (button)
        button->click();
    // The key is ours either way: a plain QDialog would otherwise reject or accept itself
    // behind the dialog's back.
    return true;
}

// Three outcomes: the close becomes a cancel, is refused while a modal session runs for the
// window, or goes ahead as Qt would do it.
bool KWBDialog::HandleClose(QEvent* event)
{
    if (fCloseCancels) {
        // The close box cancels; the window goes only when the dialog lets it.
        event->ignore();
        windowWillClose(fWindow);
        return true;
    }
    if (platform::ModalSession::ForWindow(fWindow)) {
        event->ignore();
        return true;
    }
    return false;
}
