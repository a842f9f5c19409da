// clDialog, clSheet and clUtility: every window the program loads from a window resource of its
// own, run application-modal, as a sheet on a parent window, or modeless.
#pragma once

#include "library/ui/KWBDialog.h"
#include "library/ui/clWindow.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace platform {
class ModalSession;
}

// The run function of a dialog makes its controller (a KWBDialog or subclass, with
// std::make_shared), keeps it in a field of its own, calls Load with it and the resource name,
// and then DoModal. OnInit runs inside Load, before the window is bound here, so an OnInit
// reaches its controls through the subclass's own controller, never through clWindow.
class clDialog : public clWindow {
public:
    clDialog() = default;
    // Binds a controller whose window is already loaded. Throws clException("clDialog::Load")
    // without one.
    explicit clDialog(std::shared_ptr<KWBDialog> loaded);
    // As Load; throws clException("clDialog::Load") when it fails.
    clDialog(std::shared_ptr<KWBDialog> controller, const QString& name);
    // As Create; throws clException("clDialog::Create") when it fails.
    explicit clDialog(const QString& name);
    ~clDialog() override;

    // Ends the run, detaches and gives up the controller; the dialog's accepted state stays.
    void Close() override;
    // Runs application-modal until the dialog ends; answers whether it was accepted.
    virtual bool DoModal();
    virtual void OnInit() { }
    virtual bool OnAccept();
    virtual bool OnCancel();
    virtual void UpdateControls() { }
    virtual void ButtonPressed(QObject* sender) { (void)sender; }
    virtual void PopupValueChanged(QObject* sender) { (void)sender; }
    virtual void SliderValueChanged(QObject* sender) { (void)sender; }
    virtual void StepperValueChanged(QObject* sender) { (void)sender; }
    virtual void TextFieldChanged(QObject* sender) { (void)sender; }
    virtual void TableSelectionChanged(QObject* sender) { (void)sender; }
    // Hides the window and stops its modal run with 0 when accepted, 1 otherwise.
    virtual void EndModal();

    // Loads the resource "ui/<name>.ui" with the controller; false leaves no controller. The
    // UTF-8 form refuses a null text and text that is not well-formed.
    bool Load(std::shared_ptr<KWBDialog> controller, const char* name);
    bool Load(std::shared_ptr<KWBDialog> controller, const QString& name);
    // Load with a plain KWBDialog.
    bool Create(const char* name);
    bool Create(const QString& name);

    bool IsAccepted() const { return accepted; }
    KWBDialog* GetController() const { return controller.get(); }

protected:
    // Runs the session and answers accepted.
    bool RunSession(platform::ModalSession& session);

    std::shared_ptr<KWBDialog> controller;
    bool accepted = false;

private:
    friend class KWBDialog;
    void Detach();
};

// Runs on its parent window: placed centred at the top of the parent's content, without a close
// box; with no parent it runs exactly as a clDialog.
class clSheet : public clDialog {
public:
    clSheet() = default;
    ~clSheet() override;

    bool DoModal() override;
    void EndModal() override;

    using clDialog::Create;
    using clDialog::Load;
    bool Load(std::shared_ptr<KWBDialog> controller, const char* name, QWidget* parent);
    bool Load(std::shared_ptr<KWBDialog> controller, const QString& name, QWidget* parent);
    bool Load(std::shared_ptr<KWBDialog> controller, const QString& name, const clWindow& parent);
    bool Create(const QString& name, QWidget* parent);
    bool Create(const QString& name, const clWindow& parent);

    QWidget* GetParentWindowOfSheet() const { return parentWindow.data(); }

protected:
    QPointer<QWidget> parentWindow;

private:
    void AttachToParent();
    void PlaceOnParent();
};

// Modeless: DoModal refreshes the controls (OnInit again), shows the window and returns at once;
// EndModal only hides it.
class clUtility : public clDialog {
public:
    clUtility() = default;

    bool DoModal() override;
    void EndModal() override;
};
