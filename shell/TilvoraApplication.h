// The program's QApplication: an exception escaping an event handler is reported and ends the
// process, instead of unwinding through Qt.
#pragma once

#include <QApplication>

#include <functional>

class TilvoraApplication : public QApplication {
public:
    TilvoraApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs one delivery; what escapes it is reported and ends the process with its status.
    static bool Deliver(const std::function<bool()>& deliver);
};
