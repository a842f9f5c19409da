// A long load run while the windows keep drawing: timers and redraws go on during the work, the
// player's clicks wait for its end, the list's are then handled and the play field's dropped.
#include "shell/clLoadWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// Counts the presses that reach it.
class PressCounter : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

void PostPress(QWidget& widget)
{
    const QPointF at(5, 5);
    QCoreApplication::postEvent(&widget,
        new QMouseEvent(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier));
}

// The loop as the program runs it: it handles what waits, then sleeps until the timer.
void Drain(int milliseconds = 50)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The player's clicks wait in the window system's queue while the loop runs without input
// (the platform's wait does that); here they come as the loop turns again after the load.
TEST(clLoadWait, TheWindowsDrawDuringTheWorkAndTheBoardTakesNoClickMadeMeanwhile)
{
    PressCounter list;
    PressCounter field;
    PressCounter child;
    child.setParent(&field);
    int ticks = 0;
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] { ++ticks; });
    frames.start(5);
    std::atomic<bool> busy = false;
    const char* answer = RunLoadWhileDrawing(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            busy
                = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            return "replayed";
        },
        &field);
    EXPECT_STREQ(answer, "replayed");
    EXPECT_GT(ticks, 5) << "the loop ran during the work";
    EXPECT_TRUE(busy) << "the busy cursor stands during the work";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "and goes with it";
    PostPress(list);
    PostPress(field);
    PostPress(child);
    Drain();
    EXPECT_EQ(list.presses, 1) << "the list's click is handled after the load";
    EXPECT_EQ(field.presses + child.presses, 0) << "the board's clicks are no moves";
    // Once the input that waited is handled, the field takes clicks again.
    Drain(200);
    PostPress(field);
    Drain();
    EXPECT_EQ(field.presses, 1);
}

TEST(clLoadWait, WhatTheWorkThrowsIsThrownByTheLoad)
{
    EXPECT_THROW(RunLoadWhileDrawing([]() -> const char* { throw std::runtime_error("no room"); }, nullptr),
        std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
