// Reads arbitrary bytes as a window resource, wires the window to a controller and reads every
// widget's dynamic properties, as a dialog's controller does.
#include "library/ui/KWBDialog.h"
#include "platform/WindowResources.h"

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// The replay program brings its own application; libFuzzer does not.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "ui_fuzz";
    static char* argv[] = { name, nullptr };
    static QApplication app(argc, argv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(platform::MaxWindowResourceBytes) + 1)
        return 0;
    EnsureApplication();
    qInstallMessageHandler(Quiet);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::unique_ptr<QWidget> window = platform::LoadWindowResourceBytes(bytes, QStringLiteral("Fuzz.ui"));
    if (!window)
        return 0;
    if (window->isVisible())
        __builtin_trap(); // only a run may show a window
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window.get());
    for (QWidget* widget : widgets) {
        for (const char* property : { platform::ResourceProperty::Action, platform::ResourceProperty::Target,
                 platform::ResourceProperty::Columns, platform::ResourceProperty::ArrayController })
            platform::ResourceText(widget, property);
        platform::ResourceTag(widget);
    }
    // The controller takes the window over and deletes it with itself.
    auto controller = std::make_shared<KWBDialog>();
    controller->AdoptWindow(window.release());
    return 0;
}
