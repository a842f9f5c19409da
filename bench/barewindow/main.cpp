// The reference of the start-up and idle measurements: a bare Qt window, shown as soon as the
// event loop runs, with nothing else. With --tick, a 100 ms timer that does nothing, as often as
// the game clock ticks; with --clock, the timer also changes a clock-sized part of the window
// and shows it the cheapest way the platform layer knows (on X11, sent by value).
#include "platform/XWindowPut.h"

#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

void ChangeClockPart(QWidget& window, bool odd)
{
    const QRect part(window.width() - 70, window.height() - 20, 60, 18);
    QBackingStore& store = *window.backingStore();
    store.beginPaint(part);
    QPainter(store.paintDevice()).fillRect(part, odd ? Qt::black : Qt::lightGray);
    store.endPaint();
    platform::FlushWindow(store, *window.windowHandle(), part);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(420, 260);
    window.show();
    const QStringList arguments = QCoreApplication::arguments();
    const bool clock = arguments.contains(QStringLiteral("--clock"));
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    bool odd = false;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (clock && window.windowHandle() && window.windowHandle()->isExposed())
            ChangeClockPart(window, odd = !odd);
    });
    if (clock || arguments.contains(QStringLiteral("--tick")))
        ticks.start(100);
    return QApplication::exec();
}
