#include "platform/EngineActions.h"

#include "platform/WindowResources.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace platform {

namespace {
// The application delegate is one per process, as the platform's shared application is.
EngineActionHandler& Handler()
{
    static EngineActionHandler handler;
    return handler;
}

constexpr char kWired[] = "tilvoraEngineWired";

bool AimsAtEngine(const QObject* object)
{
    return ResourceText(object, ResourceProperty::Target) == QLatin1String("engine")
        && !ResourceText(object, ResourceProperty::Action).isEmpty()
        && !object->property(kWired).toBool();
}

// The selector is read when the control is worked, so a resource may retarget it later.
template <typename Sender> auto Send(Sender* sender)
{
    return [sender = QPointer<Sender>(sender)] {
        if (sender)
            SendEngineAction(ResourceText(sender, ResourceProperty::Action), sender);
    };
}

bool Wire(QObject* object)
{
    if (auto* item = qobject_cast<QAction*>(object))
        QObject::connect(item, &QAction::triggered, item, Send(item));
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        QObject::connect(button, &QAbstractButton::clicked, button, Send(button));
    else if (auto* combo = qobject_cast<QComboBox*>(object))
        QObject::connect(combo, &QComboBox::activated, combo, Send(combo));
    else if (auto* field = qobject_cast<QLineEdit*>(object))
        QObject::connect(field, &QLineEdit::textEdited, field, Send(field));
    else
        return false;
    object->setProperty(kWired, true);
    return true;
}
} // namespace

EngineActionHandler SetEngineActionHandler(EngineActionHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

bool SendEngineAction(const QString& selector, QObject* sender)
{
    if (selector.isEmpty() || !Handler())
        return false;
    // A copy, so that a handler that installs another one runs to its end.
    const EngineActionHandler handler = Handler();
    handler(selector, sender);
    return true;
}

int WireEngineActions(QWidget* root)
{
    if (!root)
        return 0;
    QList<QObject*> objects = root->findChildren<QObject*>();
    objects.prepend(root);
    int wired = 0;
    for (QObject* object : objects) {
        if (AimsAtEngine(object) && Wire(object))
            ++wired;
    }
    return wired;
}

} // namespace platform
