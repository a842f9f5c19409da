// KWBDialog: the window controller that owns a dialog's window and turns its controls' actions,
// delegate messages and window events into the dialog's virtual operations.
#pragma once

#include "platform/WindowResources.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class clDialog;
class QAbstractItemView;
class QAbstractSlider;

// Made with std::make_shared: a controller keeps itself alive while it calls into its dialog,
// because the dialog may give it up (Close) from inside the call. The window it loaded is its
// own and goes with it; a window still inside one of its handlers is deleted later instead.
//
// Wiring, from the resource's dynamic properties: a control whose "action" names a selector
// sends it here when the user works it (target empty or "owner"); "windowDelegate" = "owner" on
// the window makes the close box cancel; "textDelegate" = "owner" on a text field sends every
// edit as TextFieldChanged:; "delegate" = "owner" on a table sends its selection changes as
// TableSelectionChanged:. Esc clicks the enabled button whose action is CancelButton:, Return the
// default button or else the AcceptButton: one.
class KWBDialog : public QObject, public std::enable_shared_from_this<KWBDialog> {
    Q_OBJECT
public:
    KWBDialog();
    ~KWBDialog() override;
    KWBDialog(const KWBDialog&) = delete;
    KWBDialog& operator=(const KWBDialog&) = delete;

    clDialog* dialog() const { return dialog_; }
    void setDialog(clDialog* dialog) { dialog_ = dialog; }

    // Loads "ui/<name>.ui", wires it, connects the outlets and sends windowDidLoad; false when
    // the resource is missing or damaged (then nothing is sent). A second load is refused.
    bool LoadWindow(const QString& name);
    // Adopts a window that is already up (it becomes this controller's).
    bool AdoptWindow(QWidget* window);
    QWidget* window() const { return fWindow.data(); }

    // Finds the outlet named by its object name in the window.
    template <class T> T* Outlet(const char* name) const
    {
        return fWindow ? fWindow->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }

    // Sends a selector ("AcceptButton:") as the control sender would; false when this
    // controller knows no such selector. Controllers with actions of their own override it and
    // pass the others on.
    virtual bool PerformAction(const QString& selector, QObject* sender);

    virtual void windowDidLoad();
    void AcceptButton(QObject* sender);
    void CancelButton(QObject* sender);
    void windowWillClose(QObject* window);
    void UpdateControls(QObject* sender);
    void ButtonPressed(QObject* sender);
    void PopupValueChanged(QObject* sender);
    void SliderValueChanged(QObject* sender);
    void StepperValueChanged(QObject* sender);
    void TextFieldChanged(QObject* sender);
    void TableSelectionChanged(QObject* sender);
    void controlTextDidChange(QObject* field);
    void tableViewSelectionDidChange(QObject* table);
    void sheetDidEnd(int returnCode) { (void)returnCode; }

    // Watches a table's current selection model; call again after the table gets a new model.
    void WatchSelection(QAbstractItemView* table);

protected:
    // Looks up the outlets of a subclass; runs after wiring, before windowDidLoad.
    virtual void ConnectOutlets() { }

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void SendUserAction();

private:
    // Held for the length of every call into the dialog: keeps this controller alive and
    // marks its window as busy, so that neither is deleted under the call.
    struct Dispatch {
        explicit Dispatch(KWBDialog* controller);
        // Declared first so that it ends last: a controller released by the call dies while
        // its window is still marked busy, so the window is deleted later, not under the call.
        platform::HandlerScope handler;
        std::shared_ptr<KWBDialog> self;
    };

    // Calls one of the dialog's control-event operations; nothing without a sender.
    void Forward(void (clDialog::*operation)(QObject*), QObject* sender);
    void Wire();
    void WireAction(QWidget* control, const QString& selector);
    void WireSlider(QAbstractSlider* slider, const std::function<void()>& send);
    void WireDelegates(QWidget* control);
    bool HandleKey(int key);
    bool HandleClose(QEvent* event);

    clDialog* dialog_ = nullptr;
    QPointer<QWidget> fWindow;
    bool fCloseCancels = false;
};
