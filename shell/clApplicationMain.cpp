// clApplication::Main: runs the event loop and returns its result.
#include "library/core/clApplication.h"

#include <QApplication>

int clApplication::Main(int argc, char** argv)
{
    if (argv == nullptr)
        return -1;
    QApplication app(argc, argv);
    return app.exec();
}
