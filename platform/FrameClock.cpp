#include "platform/FrameClock.h"

#include "platform/AnimationFrame.h"
#include "platform/Layer.h"
#include "platform/LayerScene.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace platform {

namespace {

class SystemMediaClock : public MediaClock {
public:
    SystemMediaClock() { fTimer.start(); }
    double Now() const override { return double(fTimer.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer fTimer;
};

// Ticks on a steady grid of frame deadlines kept by the kernel (a monotonic timer descriptor),
// so that a late wake-up neither drifts the next tick nor is rounded up to the event loop's next
// millisecond: the gap between two frames stays at the interval. Without the descriptor a
// precise repeating timer stands in.
class FrameClock {
public:
    explicit FrameClock(std::function<void()> tick)
        : fTick(std::move(tick))
    {
        fDescriptor = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fDescriptor >= 0) {
            fNotifier = std::make_unique<QSocketNotifier>(fDescriptor, QSocketNotifier::Read);
            fNotifier->setEnabled(false);
            QObject::connect(fNotifier.get(), &QSocketNotifier::activated, [this] {
                std::uint64_t expirations = 0;
                // Ticks missed under load are not made up: one frame shows the present time.
                if (::read(fDescriptor, &expirations, sizeof expirations) > 0 && fRunning)
                    fTick();
            });
        } else {
            fTimer.setTimerType(Qt::PreciseTimer);
            fTimer.setInterval(kFrameMilliseconds);
            QObject::connect(&fTimer, &QTimer::timeout, [this] { fTick(); });
        }
    }
    ~FrameClock()
    {
        fNotifier.reset();
        if (fDescriptor >= 0)
            ::close(fDescriptor);
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    bool Running() const { return fRunning; }

    // The first tick comes one interval from now, the rest on the grid that starts here.
    void Start()
    {
        fRunning = true;
        if (fDescriptor < 0) {
            fTimer.start();
            return;
        }
        itimerspec grid {};
        grid.it_interval.tv_nsec = long(kFrameMilliseconds) * 1000000;
        grid.it_value = grid.it_interval;
        ::timerfd_settime(fDescriptor, 0, &grid, nullptr);
        fNotifier->setEnabled(true);
    }

    void Stop()
    {
        fRunning = false;
        if (fDescriptor < 0) {
            fTimer.stop();
            return;
        }
        const itimerspec disarmed {};
        ::timerfd_settime(fDescriptor, 0, &disarmed, nullptr);
        fNotifier->setEnabled(false);
    }

private:
    std::function<void()> fTick;
    int fDescriptor = -1;
    std::unique_ptr<QSocketNotifier> fNotifier;
    QTimer fTimer;
    bool fRunning = false;
};

// The animated layers and the frame clock that drives them while any exist.
class Engine : public QObject {
public:
    MediaClock* clock = nullptr;
    std::set<Layer*> animated;
    // Kept between frames so that a frame allocates nothing.
    std::vector<Layer*> updating;
    std::vector<QGraphicsScene*> scenes;

    MediaClock& Clock()
    {
        static SystemMediaClock system;
        return clock ? *clock : system;
    }

    void Track(Layer* layer)
    {
        animated.insert(layer);
        if (!QCoreApplication::instance())
            return;
        if (!fClock)
            fClock = std::make_unique<FrameClock>([] { UpdateAnimations(kFrameMilliseconds / 2000.0); });
        if (!fClock->Running())
            fClock->Start();
    }

    void Untrack(Layer* layer)
    {
        animated.erase(layer);
        if (animated.empty() && fClock && fClock->Running())
            fClock->Stop();
    }

    // Posts a callback to a later turn of the event loop.
    void Post(std::function<void()> call)
    {
        if (!call)
            return;
        if (!QCoreApplication::instance())
            return;
        QTimer::singleShot(0, this, std::move(call));
    }

private:
    std::unique_ptr<FrameClock> fClock;
};

// Never destroyed: layers held by static objects may die after any function-local static.
Engine& TheEngine()
{
    static Engine* engine = new Engine;
    return *engine;
}

// While a frame is made, the scenes its layers touch are flushed by the frame itself.
bool gInFrame = false;
std::vector<QPointer<LayerScene>> gUnflushed;

// Up to this many layers moving at once repaint rectangle by rectangle.
constexpr size_t kFewLayers = 4;

// Draws the frame the update made, now rather than two posted hops later: the rectangles the
// layers touched go to the views, and the windows that show them repaint. Nothing is drawn from
// inside a paint of one of those views (a render that brings animations up to date).
void PresentFrames()
{
    static bool presenting = false;
    if (presenting)
        return;
    presenting = true;
    // A few moving layers repaint their own rectangles; many repaint the one rectangle that holds
    // them all: drawing every item into each of dozens of rectangles (a moving layer leaves two)
    // costs more than the pixels it saves.
    const Engine& engine = TheEngine();
    const bool many = size_t(std::count_if(engine.animated.begin(), engine.animated.end(),
                          [](const Layer* layer) { return layer->IsMoving(); }))
        > kFewLayers;
    for (QGraphicsScene* scene : engine.scenes) {
        const QList<QGraphicsView*> views = scene->views();
        const bool painting = std::any_of(
            views.begin(), views.end(), [](QGraphicsView* view) { return view->viewport()->paintingActive(); });
        if (views.isEmpty() || painting)
            continue;
        if (auto* layers = dynamic_cast<LayerScene*>(scene))
            layers->Flush(true, many);
        // Views the scene does not draw itself take the items' updates from the scene's pass.
        QCoreApplication::sendPostedEvents(scene, QEvent::MetaCall);
        for (QGraphicsView* view : views)
            QCoreApplication::sendPostedEvents(view->window(), QEvent::UpdateRequest);
    }
    presenting = false;
}

} // namespace

double MediaTime()
{
    return TheEngine().Clock().Now();
}

void SetMediaClock(MediaClock* clock)
{
    TheEngine().clock = clock;
}

void ManualMediaClock::Set(double seconds)
{
    // Media time never runs backwards.
    fNow = std::max(fNow, seconds);
    if (TheEngine().clock == this)
        UpdateAnimations();
}

ManualClockScope::ManualClockScope(double start)
{
    fClock.Set(start);
    SetMediaClock(&fClock);
}

ManualClockScope::~ManualClockScope()
{
    SetMediaClock(nullptr);
}

void TrackAnimated(Layer* layer)
{
    TheEngine().Track(layer);
}

void UntrackAnimated(Layer* layer)
{
    TheEngine().Untrack(layer);
}

void PostToEventLoop(std::function<void()> call)
{
    TheEngine().Post(std::move(call));
}

void BringUpToDate(double now, double endsWithin)
{
    Engine& engine = TheEngine();
    engine.scenes.clear();
    // Copied: an update may untrack the layer.
    engine.updating.assign(engine.animated.begin(), engine.animated.end());
    for (Layer* layer : engine.updating) {
        if (!engine.animated.count(layer))
            continue;
        if (QGraphicsScene* scene = layer->Item()->scene();
            scene && std::find(engine.scenes.begin(), engine.scenes.end(), scene) == engine.scenes.end())
            engine.scenes.push_back(scene);
        layer->Update(now, endsWithin);
    }
}

bool InFrame()
{
    return gInFrame;
}

void FlushAfterFrame(LayerScene* scene)
{
    if (std::find(gUnflushed.begin(), gUnflushed.end(), scene) == gUnflushed.end())
        gUnflushed.emplace_back(scene);
}

void UpdateAnimations(double endsWithin)
{
    const bool outer = !gInFrame;
    gInFrame = true;
    BringUpToDate(MediaTime(), endsWithin);
    PresentFrames();
    if (!outer)
        return;
    gInFrame = false;
    // A scene the frame did not draw (no view on screen, or one painting) flushes later.
    std::vector<QPointer<LayerScene>> left;
    left.swap(gUnflushed);
    for (const QPointer<LayerScene>& scene : left) {
        if (scene)
            scene->Dirty(QRectF());
    }
}

bool AnimationsRunning()
{
    return !TheEngine().animated.empty();
}

void DeliverAnimationCallbacks()
{
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform
