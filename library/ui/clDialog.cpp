#include "library/ui/clDialog.h"

#include "library/core/clException.h"
#include "platform/ModalSession.h"
#include "platform/ScreenArea.h"
#include "platform/Utf8.h"

#include <cstring>

clDialog::clDialog(std::shared_ptr<KWBDialog> loaded)
{
    if (!loaded || !loaded->window())
        throw clException("clDialog::Load");
    loaded->setDialog(this);
    clWindow::Initialize(loaded->window());
    controller = std::move(loaded);
}

clDialog::clDialog(std::shared_ptr<KWBDialog> newController, const QString& name)
{
    if (!Load(std::move(newController), name))
        throw clException("clDialog::Load");
}

clDialog::clDialog(const QString& name)
{
    if (!Create(name))
        throw clException("clDialog::Create");
}

clDialog::~clDialog()
{
    Detach();
}

void clDialog::Detach()
{
    if (!controller)
        return;
    // A controller that outlives the dialog must not call into it.
    if (controller->dialog() == this)
        controller->setDialog(nullptr);
    controller.reset();
}

void clDialog::Close()
{
    EndModal();
    Detach();
}

bool clDialog::DoModal()
{
    if (!controller)
        return false;
    accepted = false;
    if (!window)
        return false;
    platform::ModalSession session(window);
    return RunSession(session);
}

bool clDialog::RunSession(platform::ModalSession& session)
{
    // A window hidden or gone behind the controller's back ends the run as a cancel, and the
    // dialog ends as after one.
    if (session.Run() == platform::ModalSession::Abandoned && controller) {
        accepted = false;
        Close();
    }
    return accepted;
}

bool clDialog::OnAccept()
{
    accepted = true;
    return true;
}

bool clDialog::OnCancel()
{
    accepted = false;
    return true;
}

void clDialog::EndModal()
{
    if (!controller)
        return;
    Hide();
    platform::StopModalSession(window, accepted ? 0 : 1);
}

bool clDialog::Load(std::shared_ptr<KWBDialog> newController, const char* name)
{
    if (!name)
        return false;
    const std::size_t length = std::strlen(name);
    if (!platform::IsValidUtf8(name, length))
        return false;
    return Load(std::move(newController), QString::fromUtf8(name, static_cast<qsizetype>(length)));
}

bool clDialog::Load(std::shared_ptr<KWBDialog> newController, const QString& name)
{
    // A controller loads one window; the one this dialog holds is left as it is.
    if (!newController || name.isEmpty() || newController == controller)
        return false;
    newController->setDialog(this);
    // OnInit runs in here, through windowDidLoad.
    if (!newController->LoadWindow(name) || !clWindow::Initialize(newController->window())) {
        if (newController->dialog() == this)
            newController->setDialog(nullptr);
        return false;
    }
    Detach();
    controller = std::move(newController);
    return true;
}

bool clDialog::Create(const char* name)
{
    return Load(std::make_shared<KWBDialog>(), name);
}

bool clDialog::Create(const QString& name)
{
    return Load(std::make_shared<KWBDialog>(), name);
}

clSheet::~clSheet()
{
    parentWindow.clear();
}

bool clSheet::Load(std::shared_ptr<KWBDialog> newController, const char* name, QWidget* parent)
{
    if (!clDialog::Load(std::move(newController), name))
        return false;
    parentWindow = parent ? parent->window() : nullptr;
    return true;
}

bool clSheet::Load(std::shared_ptr<KWBDialog> newController, const QString& name, QWidget* parent)
{
    if (!clDialog::Load(std::move(newController), name))
        return false;
    parentWindow = parent ? parent->window() : nullptr;
    return true;
}

bool clSheet::Load(std::shared_ptr<KWBDialog> newController, const QString& name, const clWindow& parent)
{
    return Load(std::move(newController), name, parent.GetWindow());
}

bool clSheet::Create(const QString& name, QWidget* parent)
{
    return Load(std::make_shared<KWBDialog>(), name, parent);
}

bool clSheet::Create(const QString& name, const clWindow& parent)
{
    return Load(std::make_shared<KWBDialog>(), name, parent.GetWindow());
}

void clSheet::AttachToParent()
{
    if (window->parentWidget() == parentWindow)
        return;
    const QSize size = window->size();
    window->setParent(parentWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->resize(size);
}

void clSheet::PlaceOnParent()
{
    if (!window || !parentWindow)
        return;
    // A parent not on the screen yet (a game's message before its window shows) has no place
    // to stand on: the sheet stands in the middle of the screen instead.
    if (!parentWindow->isVisible()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(platform::FreeAreaFor(parentWindow->frameGeometry()).center());
        window->move(frame.topLeft());
        return;
    }
    // Centred across the parent's content, its top edge at the content's top.
    QWidget* content = parentWindow;
    clWindow parent(parentWindow);
    if (QWidget* view = parent.GetContentView())
        content = view;
    const QPoint contentTop = content->mapToGlobal(QPoint(0, 0));
    const int x = contentTop.x() + (content->width() - window->frameGeometry().width()) / 2;
    window->move(x, contentTop.y());
}

bool clSheet::DoModal()
{
    if (!parentWindow)
        return clDialog::DoModal();
    if (!controller)
        return false;
    accepted = false;
    if (!window)
        return false;
    AttachToParent();
    platform::ModalSession session(window);
    // Placed once shown, when the frame it is centred by is known.
    session.SetPlacement([this](QWidget*) { PlaceOnParent(); });
    return RunSession(session);
}

void clSheet::EndModal()
{
    clDialog::EndModal();
}

bool clUtility::DoModal()
{
    if (!controller)
        return false;
    OnInit();
    Show();
    return true;
}

void clUtility::EndModal()
{
    if (controller)
        Hide();
}
