// The hub's input routing from the play window to the current game, and the auto-scroll.
#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "platform/Timer.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"
#include "shell/clShellWindows.h"

#include <QGuiApplication>

namespace {

constexpr double kScrollBand = 32.0;
constexpr i32 kScrollStep = 4;
constexpr int kScrollTick = 10;

clPoint Point(double x, double y)
{
    return clPoint(QPointF(x, y));
}

bool Negative(double x, double y)
{
    return x < 0 || y < 0;
}

} // namespace

bool clInterface::Paused() const
{
    return !gCurrentGame || gCurrentGame->IsPaused();
}

unsigned clInterface::CurrentModifiers() const
{
    return fHooks.modifiers ? fHooks.modifiers() : unsigned(QGuiApplication::keyboardModifiers());
}

bool clInterface::IsControlKeyDown() const
{
    return (CurrentModifiers() & Qt::MetaModifier) != 0;
}

bool clInterface::IsCommandKeyDown() const
{
    return fPointerDepth > 0 && (fPointerModifiers & Qt::ControlModifier) != 0;
}

// While Qt delivers a pointer event its modifiers are the application's current ones. A modal run
// inside the game's handler (the victory dialog) delivers its own events, which count for
// themselves while they last.
template <class Deliver> void clInterface::DeliverPointer(Deliver deliver)
{
    const unsigned outer = fPointerModifiers;
    fPointerModifiers = CurrentModifiers();
    ++fPointerDepth;
    deliver();
    --fPointerDepth;
    fPointerModifiers = outer;
}

void clInterface::MouseDown(double x, double y)
{
    if (Paused() || Negative(x, y))
        return;
    if (gCurrentGame->EndPendingInput() || Paused())
        return;
    const clPoint point = Point(x, y);
    DeliverPointer([&] {
        if (IsControlKeyDown())
            gCurrentGame->RightMouseDown(&point);
        else
            gCurrentGame->MouseDown(&point);
    });
}

void clInterface::RightMouseDown(double x, double y)
{
    if (Paused() || Negative(x, y))
        return;
    if (gCurrentGame->EndPendingInput() || Paused())
        return;
    const clPoint point = Point(x, y);
    DeliverPointer([&] { gCurrentGame->RightMouseDown(&point); });
}

void clInterface::MouseUp(double x, double y)
{
    if (Paused())
        return;
    const clPoint point = Point(x, y);
    DeliverPointer([&] { gCurrentGame->MouseUp(&point); });
}

void clInterface::MouseMoved(double x, double y)
{
    if (Paused())
        return;
    const clPoint point = Point(x, y);
    gCurrentGame->MouseMoved(&point);
}

void clInterface::MouseDragged(double x, double y)
{
    if (Paused())
        return;
    const clPoint point = Point(x, y);
    gCurrentGame->MouseDragged(&point);
}

void clInterface::OtherMouseDown()
{
    if (Paused())
        return;
    if (!gCurrentGame->EndPendingInput() && !Paused())
        gCurrentGame->Undo();
}

void clInterface::KeyDown(signed char key)
{
    if (key == 27) {
        if (gCurrentGame && !gSettings.gameListCurrent && !gCurrentGame->EndPendingInput())
            gCurrentGame->Pause();
        return;
    }
    if (Paused())
        return;
    if (gCurrentGame->EndPendingInput() || Paused())
        return;
    if (key == 8 || key == 127 || key == static_cast<signed char>(0xEF))
        gCurrentGame->Undo();
    else
        gCurrentGame->KeyDown(key);
}

void clInterface::AutoScroll(double x, double y)
{
    if (!gSettings.autoScroll || !gPlayWindow.GetWindow())
        return;
    i32 w = 0;
    i32 h = 0;
    if (!ScrollContentSize(&w, &h))
        return;
    // Top-left coordinates: the band at the top scrolls up, the one at the bottom down.
    fScrollX = 0;
    fScrollY = 0;
    if (x >= 0 && x < kScrollBand)
        fScrollX = -kScrollStep;
    if (w - x >= 0 && w - x < kScrollBand)
        fScrollX += kScrollStep;
    if (y >= 0 && y < kScrollBand)
        fScrollY -= kScrollStep;
    if (h - y >= 0 && h - y < kScrollBand)
        fScrollY += kScrollStep;
    // In a band with nothing left to scroll there (a field that fits, or one scrolled to that
    // edge) the timer would only wake up: the pointer resting there starts nothing.
    if ((fScrollX != 0 || fScrollY != 0) && gDisplay.CanScrollBy(fScrollX, fScrollY))
        StartScrollTimer();
    else if (fScrollTimer)
        fScrollTimer->Stop();
}

// As a point outside the field: left through an edge band (towards the toolbar, a menu or the
// close button), the last steps would otherwise go on ticking, at the game list too.
void clInterface::PointerLeftField()
{
    fScrollX = 0;
    fScrollY = 0;
    if (fScrollTimer)
        fScrollTimer->Stop();
}

void clInterface::StartScrollTimer()
{
    if (!gSettings.autoScroll || ScrollTimerRunning())
        return;
    if (!fScrollTimer) {
        fScrollTimer = std::make_unique<platform::Timer>();
        fScrollTimer->SetCallback([this] { ScrollTick(); });
    }
    fScrollTimer->Start(kScrollTick, true);
}

bool clInterface::ScrollTimerRunning() const
{
    return fScrollTimer && fScrollTimer->IsActive();
}

// The timer runs only while it moves the field: a tick that moves nothing (no steps, or the
// field at the edge it scrolls to) stops it, or a hundred wake-ups a second would go on with
// the pointer resting in a band. The next call of AutoScroll in a band starts it again.
void clInterface::ScrollTick()
{
    if ((fScrollX == 0 && fScrollY == 0) || !gDisplay.ScrollBy(fScrollX, fScrollY)
        || !gDisplay.CanScrollBy(fScrollX, fScrollY))
        fScrollTimer->Stop();
}

void clInterface::ReleaseScrollTimer()
{
    fScrollTimer.reset();
}
