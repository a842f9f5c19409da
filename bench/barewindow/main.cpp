// The reference of the start-up and idle measurements: a bare Qt window, shown as soon as the
// event loop runs, with nothing else; with --tick, a 100 ms timer that does nothing, as often
// as the game clock ticks.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(420, 260);
    window.show();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [] { });
    if (QCoreApplication::arguments().contains(QStringLiteral("--tick")))
        ticks.start(100);
    return QApplication::exec();
}
