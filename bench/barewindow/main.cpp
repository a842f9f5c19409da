// The reference of the start-up measurement: a bare Qt window, shown as soon as the event loop
// runs, with nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(420, 260);
    window.show();
    return QApplication::exec();
}
