// Modal alerts: one presenter shows them, a QMessageBox by default; tests install their own.
#pragma once

#include <QString>

namespace platform {

// About: the program speaks of itself, under its own icon (the application's window icon).
enum class AlertStyle { Critical, Warning, About };

struct Alert {
    AlertStyle style = AlertStyle::Warning;
    QString title; // window title; empty for the application's name
    QString message; // the bold first line
    QString informative; // the explanation below it
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Runs the alert modally; false when no alert could be made (nothing was shown).
    virtual bool Present(const Alert& alert) = 0;
};

// A QMessageBox in a modal session of our own; needs a QApplication.
class MessageBoxPresenter : public AlertPresenter {
public:
    bool Present(const Alert& alert) override;
};

// Shows the alert through the installed presenter.
bool ShowAlert(const Alert& alert);

// Installs a presenter for its lifetime and puts the previous one back afterwards.
class ScopedAlertPresenter {
public:
    explicit ScopedAlertPresenter(AlertPresenter& presenter);
    ~ScopedAlertPresenter();
    ScopedAlertPresenter(const ScopedAlertPresenter&) = delete;
    ScopedAlertPresenter& operator=(const ScopedAlertPresenter&) = delete;

private:
    AlertPresenter* fPrevious;
};

} // namespace platform
