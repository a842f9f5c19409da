#include "platform/WindowResources.h"

#include "platform/CustomWidgets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <map>

namespace platform {

namespace {

std::map<const QWidget*, int>& HandlerDepths()
{
    static std::map<const QWidget*, int> depths;
    return depths;
}

} // namespace

UiLoader::UiLoader(QObject* parent)
    : QUiLoader(parent)
{
    clearPluginPaths();
}

QWidget* UiLoader::createWidget(const QString& className, QWidget* parent, const QString& name)
{
    if (QWidget* ours = CreateCustomWidget(className, parent, name))
        return ours;
    QWidget* widget = QUiLoader::createWidget(className, parent, name);
    if (!widget)
        fUnknownClass = true;
    return widget;
}

bool IsValidResourceName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return plain.match(name).hasMatch();
}

QString WindowResourcePath(const QString& name)
{
    return QDir::current().filePath(QStringLiteral("ui/") + name + QStringLiteral(".ui"));
}

std::unique_ptr<QWidget> LoadWindowResource(const QString& name)
{
    if (!IsValidResourceName(name)) {
        qWarning("Window resource name refused: %s", qUtf8Printable(name));
        return nullptr;
    }
    QFile file(WindowResourcePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Window resource missing: %s", qUtf8Printable(file.fileName()));
        return nullptr;
    }
    UiLoader loader;
    // Pictures named in a resource are found beside it.
    loader.setWorkingDirectory(QFileInfo(file).absoluteDir());
    std::unique_ptr<QWidget> window(loader.load(&file));
    if (!window || !loader.errorString().isEmpty() || loader.MetUnknownClass()) {
        qWarning("Window resource damaged: %s", qUtf8Printable(file.fileName()));
        return nullptr;
    }
    return window;
}

QString ResourceText(const QObject* object, const char* property)
{
    if (!object)
        return {};
    const QVariant value = object->property(property);
    return value.isValid() ? value.toString() : QString();
}

int ResourceTag(const QObject* object, int fallback)
{
    if (!object)
        return fallback;
    const QVariant value = object->property(ResourceProperty::Tag);
    bool ok = false;
    const int tag = value.toInt(&ok);
    return ok ? tag : fallback;
}

HandlerScope::HandlerScope(QWidget* window)
    : fWindow(window)
{
    if (fWindow)
        ++HandlerDepths()[fWindow];
}

HandlerScope::~HandlerScope()
{
    if (!fWindow)
        return;
    auto found = HandlerDepths().find(fWindow);
    if (found != HandlerDepths().end() && --found->second <= 0)
        HandlerDepths().erase(found);
}

bool InsideHandlerOf(const QWidget* window)
{
    return window && HandlerDepths().count(window) > 0;
}

void DisposeWindow(QWidget* window)
{
    if (!window)
        return;
    window->hide();
    if (InsideHandlerOf(window))
        window->deleteLater();
    else
        delete window;
}

} // namespace platform
