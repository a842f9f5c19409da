// One tick of the game clock as the status bar takes it: the time formatted, set on the right
// pane and drawn, in a shown window. The reference is the pane as a plain label would be, so
// the two figures are a ratio in one run. Then the game open and untouched in the real program
// (its clock running, then paused, then paused with bare ticks for the floor): CPU, wake-ups and
// paints per second.
#include "bench/MoveFrames.h"
#include "framework/clResult.h"
#include "library/ui/clStatusBar.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// A window with its bar along the bottom and the status text beside it, shown.
struct Window {
    Window()
    {
        window.resize(1600, 1024);
        barView = new QFrame(&window);
        barView->setGeometry(0, 1000, 1600, 24);
        text = new QLabel(&window);
        text->setGeometry(0, 1004, 1600, 16);
        bar.Initialize(&window);
        bar.SetView(barView, text);
        bar.AddPane("Game 0000000");
        bar.AddPane("Tiles 144");
        bar.SetRightPane(" 00:00.0");
        bar.SetText("Pairs left: 12");
        window.show();
        Settle();
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    QWidget window;
    QFrame* barView = nullptr;
    QLabel* text = nullptr;
    clStatusBar bar;
};

// The tick's turn of the loop: what it posted (a repaint, a layout of the bar) is handled.
void Turn()
{
    QCoreApplication::sendPostedEvents();
}

void BM_ClockTick(benchmark::State& state)
{
    Window window;
    char text[32];
    i32 tenths = 0;
    for (auto _ : state) {
        FormatTime(++tenths, text, sizeof text);
        window.bar.SetRightPaneText(text);
        Turn();
    }
}
BENCHMARK(BM_ClockTick);

// The same pane as a plain label (the reference).
void BM_ClockTickOnALabel(benchmark::State& state)
{
    Window window;
    QWidget* pane = window.bar.GetRightPane()->GetView();
    auto* label = new QLabel(pane->parentWidget());
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);
    label->setGeometry(pane->geometry());
    label->show();
    pane->hide();
    Window::Settle();
    char text[32];
    i32 tenths = 0;
    for (auto _ : state) {
        FormatTime(++tenths, text, sizeof text);
        label->setText(QString::fromUtf8(text));
        Turn();
    }
}
BENCHMARK(BM_ClockTickOnALabel);

// Standard on deal 1 left alone for the seconds the argument gives (long runs serve a profiler),
// measured as the move benches measure their idle share. Paused, the clock stands still:
// nothing should wake the loop. With bare ticks, the game paused and a timer waking the loop ten
// times a second, as the clock does, with nothing to do: the floor under the open game's figure,
// in the same run. What the open game costs beyond it is the clock's work itself.
enum class Idle { Open, Paused, PausedWithBareTicks };

void IdleGame(benchmark::State& state, Idle idle)
{
    MoveFrames::Program& program = MoveFrames::Program::Get();
    if (!program.Started() || !program.Launch("Standard")) {
        state.SkipWithError("cannot start Standard");
        return;
    }
    const bool paused = idle != Idle::Open;
    if (paused)
        gCurrentGame->Pause();
    MoveFrames::Settle(300);
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, [] { });
    if (idle == Idle::PausedWithBareTicks)
        ticks.start(100);
    MoveFrames::FrameClock frames(MoveFrames::FieldView()->viewport());
    for (auto _ : state)
        MoveFrames::MeasureIdle(state, frames, int(state.range(0)) * 1000);
    // Pause again resumes.
    if (paused)
        gCurrentGame->Pause();
}

void BM_GameOpenUntouched(benchmark::State& state)
{
    IdleGame(state, Idle::Open);
}
BENCHMARK(BM_GameOpenUntouched)->Arg(3)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GamePausedUntouched(benchmark::State& state)
{
    IdleGame(state, Idle::Paused);
}
BENCHMARK(BM_GamePausedUntouched)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_GamePausedBareTicks(benchmark::State& state)
{
    IdleGame(state, Idle::PausedWithBareTicks);
}
BENCHMARK(BM_GamePausedBareTicks)->Arg(3)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return MoveFrames::Main(argc, argv);
}
