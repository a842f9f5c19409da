// Window resources: Qt Designer files "ui/<Name>.ui" in the working folder, loaded with our
// own widget classes swapped in by class name, and the dynamic properties that connect a
// resource to its controller (see resources/ui/README.md).
#pragma once

#include <QString>
#include <QUiLoader>
#include <QVariant>

#include <memory>

class QObject;
class QWidget;

namespace platform {

// Names of the dynamic properties a resource may carry.
namespace ResourceProperty {
inline constexpr char Action[] = "action";
inline constexpr char Target[] = "target";
inline constexpr char WindowDelegate[] = "windowDelegate";
inline constexpr char TextDelegate[] = "textDelegate";
inline constexpr char Delegate[] = "delegate";
inline constexpr char Tag[] = "tag";
inline constexpr char Columns[] = "columns";
inline constexpr char ArrayController[] = "arrayController";
inline constexpr char TreeController[] = "treeController";
} // namespace ResourceProperty

// A QUiLoader that asks CreateCustomWidget first, so that a resource naming one of our widget
// classes gets ours. Designer plugins play no part. A class that neither knows is remembered:
// Qt would leave the widget out and load the rest.
class UiLoader : public QUiLoader {
    Q_OBJECT
public:
    explicit UiLoader(QObject* parent = nullptr);
    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override;

    bool MetUnknownClass() const { return fUnknownClass; }

private:
    bool fUnknownClass = false;
};

// A resource name is a plain file stem: letters, digits, '_' and '-', nothing that could leave
// the folder.
bool IsValidResourceName(const QString& name);

// Path of the named resource, "ui/<name>.ui" below the working folder.
QString WindowResourcePath(const QString& name);

// A resource larger than this, or with elements nested deeper, is refused as damaged: no window
// of ours comes near either, and the loader would recurse once per level.
inline constexpr qint64 MaxWindowResourceBytes = 4 << 20;
inline constexpr int MaxWindowResourceDepth = 64;

// Loads the named resource; nullptr when the name is not valid, the file is missing or
// damaged, or it names a widget class that does not exist. The caller owns the window, which
// comes hidden and unwired: a resource's signal connections and its root's visibility are left
// out, so that only its controller ends it and only a run shows it.
std::unique_ptr<QWidget> LoadWindowResource(const QString& name);

// The same from a resource's bytes; fileName names it in warnings, and the pictures it names
// are found beside it.
std::unique_ptr<QWidget> LoadWindowResourceBytes(const QByteArray& bytes, const QString& fileName);

// A dynamic property as text, empty when absent.
QString ResourceText(const QObject* object, const char* property);

// The tag property as an integer, fallback when absent or not a number.
int ResourceTag(const QObject* object, int fallback = 0);

// Marks a window as running one of its own handlers for the lifetime of the scope, so that a
// request to delete it meanwhile is deferred (DisposeWindow).
class HandlerScope {
public:
    explicit HandlerScope(QWidget* window);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

private:
    QWidget* fWindow;
};

bool InsideHandlerOf(const QWidget* window);

// Hides the window and deletes it: at once, or with deleteLater while one of its handlers is
// on the stack.
void DisposeWindow(QWidget* window);

} // namespace platform
