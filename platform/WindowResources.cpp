#include "platform/WindowResources.h"

#include "platform/CustomWidgets.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

std::map<const QWidget*, int>& HandlerDepths()
{
    static std::map<const QWidget*, int> depths;
    return depths;
}

// What a resource may not decide for its window: signal connections would let a button hide
// it behind its controller's back, and a root saved as visible would show it before its run.
// names holds the open elements, the one just started last.
bool LeftOut(const std::vector<QString>& names, const QXmlStreamReader& reader)
{
    if (names.size() == 2)
        return names[1] == u"connections";
    // Qt takes the last widget below <ui> as the window, so every one counts as the root.
    return names.size() == 3 && names[1] == u"widget" && names[2] == u"property"
        && reader.attributes().value(QLatin1String("name")) == u"visible";
}

// The resource as the loader gets it, without what LeftOut names; nullopt when it is not
// well-formed or nested too deep. The stream is read without recursion, so depth costs no
// stack here.
std::optional<QByteArray> Sanitised(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    std::vector<QString> names;
    std::size_t leftOutDepth = 0; // of the element being left out, 0 for none
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (names.size() >= std::size_t(MaxWindowResourceDepth))
                return std::nullopt;
            names.push_back(reader.name().toString());
            if (!leftOutDepth && LeftOut(names, reader))
                leftOutDepth = names.size();
        } else if (token == QXmlStreamReader::EndElement) {
            const bool leftOut = leftOutDepth != 0;
            if (leftOutDepth == names.size())
                leftOutDepth = 0;
            names.pop_back();
            if (leftOut)
                continue;
        }
        // A document type declares nothing a resource needs; its entities are already expanded.
        if (leftOutDepth || token == QXmlStreamReader::DTD || token == QXmlStreamReader::Invalid)
            continue;
        writer.writeCurrentToken(reader);
    }
    if (reader.hasError())
        return std::nullopt;
    return out;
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
    if (name.isEmpty() || name.size() > 128)
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-';
    });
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
    const QString path = WindowResourcePath(name);
    QFile file;
    const int fd = OpenRegularFile(path.toUtf8().constData(), O_RDONLY);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        qWarning("Window resource missing: %s", qUtf8Printable(path));
        return nullptr;
    }
    // One byte past the bound is enough to refuse it; a file that grows meanwhile is no larger.
    return LoadWindowResourceBytes(file.read(MaxWindowResourceBytes + 1), path);
}

std::unique_ptr<QWidget> LoadWindowResourceBytes(const QByteArray& bytes, const QString& fileName)
{
    const std::optional<QByteArray> sanitised
        = bytes.size() <= MaxWindowResourceBytes ? Sanitised(bytes) : std::nullopt;
    if (!sanitised) {
        qWarning("Window resource damaged: %s", qUtf8Printable(fileName));
        return nullptr;
    }
    QBuffer buffer;
    buffer.setData(*sanitised);
    buffer.open(QIODevice::ReadOnly);
    // The base loader looks for the designer's widget plugins in every library folder as it is
    // made, and loads them with all they need (the first window waited for that): ours use none.
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    UiLoader loader;
    QCoreApplication::setLibraryPaths(libraryPaths);
    // Pictures named in a resource are found beside it.
    loader.setWorkingDirectory(QFileInfo(fileName).absoluteDir());
    std::unique_ptr<QWidget> window(loader.load(&buffer));
    if (!window || !loader.errorString().isEmpty() || loader.MetUnknownClass()) {
        qWarning("Window resource damaged: %s", qUtf8Printable(fileName));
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
