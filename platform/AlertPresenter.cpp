/*
 * Shows modal alerts through one process-wide slot that holds the current presenter. ShowAlert
 * reads the slot at each call, so a scoped presenter takes the alerts only while it is installed.
 * The default presenter builds a message box and runs it in a session that the box's finished
 * signal stops.
 */
#include "platform/AlertPresenter.h"

#include "platform/ModalSession.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

AlertPresenter*& Installed()
{
    static MessageBoxPresenter standard;
    static AlertPresenter* installed = &standard;
    return installed;
}

} // namespace

bool MessageBoxPresenter::Present(const Alert& alert)
{
    // Widgets need a QApplication; without one no alert can be made.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QMessageBox::Icon icon = alert.style == AlertStyle::Critical ? QMessageBox::Critical
        : alert.style == AlertStyle::Warning                           ? QMessageBox::Warning
                                                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, alert.title.isEmpty() ? QApplication::applicationDisplayName() : alert.title,
        alert.message, QMessageBox::Ok);
    box.setInformativeText(alert.informative);
    if (alert.style == AlertStyle::About && !QApplication::windowIcon().isNull())
        box.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    ModalSession session(&box);
    QObject::connect(&box, &QMessageBox::finished, &box, [&session](int code) { session.Stop(code); });
    session.Run();
    return true;
}

bool ShowAlert(const Alert& alert)
{
    return Installed()->Present(alert);
}

ScopedAlertPresenter::ScopedAlertPresenter(AlertPresenter& presenter)
    : fPrevious(Installed())
{
    // Only the address is kept, so the presenter must outlive the scope.
    Installed() = &presenter;
}

// Scopes must end in reverse order: if A then B are installed and A ends first, B's end puts A's
// presenter back.
ScopedAlertPresenter::~ScopedAlertPresenter()
{
    Installed() = fPrevious;
}

} // namespace platform
