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
    QMessageBox box(alert.style == AlertStyle::Critical ? QMessageBox::Critical : QMessageBox::Warning,
        alert.title.isEmpty() ? QApplication::applicationDisplayName() : alert.title, alert.message,
        QMessageBox::Ok);
    box.setInformativeText(alert.informative);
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
    Installed() = &presenter;
}

ScopedAlertPresenter::~ScopedAlertPresenter()
{
    Installed() = fPrevious;
}

} // namespace platform
