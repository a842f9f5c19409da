// A timer that counts its turns: proof that the event loop runs while something is awaited.
#pragma once

#include <QObject>
#include <QTimer>

namespace tilvora::test {

class Ticker {
public:
    explicit Ticker(int milliseconds = 5)
    {
        QObject::connect(&fTimer, &QTimer::timeout, [this] { ++ticks; });
        fTimer.start(milliseconds);
    }
    int ticks = 0;

private:
    QTimer fTimer;
};

} // namespace tilvora::test
