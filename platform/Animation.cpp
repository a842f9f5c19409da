#include "platform/Animation.h"

#include "platform/WindowPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStyleOptionGraphicsItem>
#include <QTimer>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace platform {

namespace {

class SystemMediaClock : public MediaClock {
public:
    SystemMediaClock() { fTimer.start(); }
    double Now() const override { return double(fTimer.nsecsElapsed()) / 1e9; }

private:
    QElapsedTimer fTimer;
};

// The frame interval: every tick of the frame clock is one frame.
constexpr int kFrameMilliseconds = 16;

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

double Lerp(double a, double b, double f)
{
    return a + (b - a) * f;
}

double Distance(const LayerValue& a, const LayerValue& b)
{
    if (a.index() != b.index())
        return 0;
    if (auto* x = std::get_if<double>(&a))
        return std::abs(std::get<double>(b) - *x);
    if (auto* p = std::get_if<QPointF>(&a)) {
        const QPointF d = std::get<QPointF>(b) - *p;
        return std::hypot(d.x(), d.y());
    }
    if (auto* r = std::get_if<QRectF>(&a)) {
        const QRectF& s = std::get<QRectF>(b);
        return std::hypot(std::hypot(s.x() - r->x(), s.y() - r->y()),
            std::hypot(s.width() - r->width(), s.height() - r->height()));
    }
    return 1;
}

void Apply(LayerState& state, LayerProperty property, const LayerValue& from, const LayerValue& to, double f)
{
    switch (property) {
    case LayerProperty::Position:
        if (auto* a = std::get_if<QPointF>(&from); a && std::holds_alternative<QPointF>(to)) {
            const QPointF& b = std::get<QPointF>(to);
            state.position = QPointF(Lerp(a->x(), b.x(), f), Lerp(a->y(), b.y(), f));
        }
        break;
    case LayerProperty::Bounds:
        if (auto* a = std::get_if<QRectF>(&from); a && std::holds_alternative<QRectF>(to)) {
            const QRectF& b = std::get<QRectF>(to);
            state.bounds = QRectF(Lerp(a->x(), b.x(), f), Lerp(a->y(), b.y(), f),
                Lerp(a->width(), b.width(), f), Lerp(a->height(), b.height(), f));
        }
        break;
    case LayerProperty::ZPosition:
    case LayerProperty::Opacity:
    case LayerProperty::Rotation:
        if (auto* a = std::get_if<double>(&from); a && std::holds_alternative<double>(to)) {
            const double v = Lerp(*a, std::get<double>(to), f);
            if (property == LayerProperty::ZPosition)
                state.zPosition = v;
            else if (property == LayerProperty::Opacity)
                state.opacity = v;
            else
                state.rotation = v;
        }
        break;
    case LayerProperty::Contents:
        if (auto* a = std::get_if<QImage>(&from); a && std::holds_alternative<QImage>(to)) {
            if (f <= 0) {
                state.contents = *a;
                state.fadeFrom = QImage();
                state.fadeProgress = 1;
            } else {
                state.contents = std::get<QImage>(to);
                state.fadeFrom = f >= 1 ? QImage() : *a;
                state.fadeProgress = f >= 1 ? 1 : f;
            }
        }
        break;
    }
}

// The animation's effect at a fraction 0-1 of its duration.
void ApplyAt(LayerState& state, const Animation& animation, double fraction)
{
    const auto& values = animation.values;
    if (values.empty())
        return;
    if (values.size() == 1) {
        Apply(state, animation.property, values[0], values[0], 1);
        return;
    }
    const size_t segments = values.size() - 1;
    std::vector<double> lengths(segments, 1.0);
    double total = double(segments);
    if (animation.paced) {
        total = 0;
        for (size_t i = 0; i < segments; ++i)
            total += lengths[i] = Distance(values[i], values[i + 1]);
        if (total <= 0) {
            std::fill(lengths.begin(), lengths.end(), 1.0);
            total = double(segments);
        }
    }
    double at = std::clamp(fraction, 0.0, 1.0) * total;
    for (size_t i = 0; i < segments; ++i) {
        if (at <= lengths[i] || i + 1 == segments) {
            const double f = lengths[i] > 0 ? std::min(1.0, at / lengths[i]) : 1;
            Apply(state, animation.property, values[i], values[i + 1], f);
            return;
        }
        at -= lengths[i];
    }
}

bool FillsBackwards(FillMode fill)
{
    return fill == FillMode::Backwards || fill == FillMode::Both;
}

bool FillsForwards(FillMode fill)
{
    return fill == FillMode::Forwards || fill == FillMode::Both;
}

// An item that draws the part of it a rectangle exposes without a style option: the field's
// frames draw a few layers each, and building and copying an option (its palette, font and
// metrics) for every one costs more than drawing some of them. Known by its type, which is
// cheaper to ask than a cast across classes.
class ExposedItem : public QGraphicsItem {
public:
    static constexpr int kType = QGraphicsItem::UserType + 1;
    int type() const override { return kType; }
    virtual void PaintExposed(QPainter* painter, const QRectF& exposed) = 0;
};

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

// Draws the presented state of its layer. A picture is scaled to the item's size in device
// pixels once, when the picture or the size changes, and kept as a pixmap that each frame
// copies unscaled, and only where the frame is exposed: a frame that moves one tile repaints
// that tile's rectangles and no more. A painter that scales or turns (a scaled render of the
// whole scene) draws from the picture itself as before.
class Layer::LayerItem : public ExposedItem {
public:
    explicit LayerItem(Layer* layer)
        : fLayer(layer)
    {
        setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, true);
    }

    // True when the picture or the size changed.
    bool Show(const LayerState& state)
    {
        const bool resized = state.bounds.size() != fState.bounds.size();
        if (resized)
            prepareGeometryChange();
        const bool changed = resized || LookOf(state) != LookOf(fState);
        fState = state;
        if (fState.fadeFrom.isNull())
            fFadeFrom = {};
        if (fState.contents.isNull())
            fContents = {};
        if (changed && OtherViews())
            update();
        return changed;
    }

    // A new gravity or background colour changes the picture in every place.
    void Restyle()
    {
        fContents = {};
        fFadeFrom = {};
        Touched(false);
        if (OtherViews())
            update();
    }

    // The item was drawn differently: where it showed and where it shows now are repainted (all
    // of the view when it carries sublayers that moved with it).
    void Touched(bool withSublayers, bool restacked = false)
    {
        LayerScene* scene = Scene();
        const QRectF now = isVisible() ? sceneBoundingRect() : QRectF();
        if (scene) {
            if (restacked)
                scene->Restack();
            if (withSublayers && !childItems().isEmpty()) {
                scene->DirtyAll();
            } else {
                scene->Dirty(fShown);
                if (now != fShown)
                    scene->Dirty(now);
                scene->Shown(this, now);
            }
        }
        fShown = now;
    }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), fState.bounds.size()); }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) override
    {
        PaintExposed(painter, option ? option->exposedRect : boundingRect());
    }

    // Where it meets the item; all of it when they do not meet.
    void PaintExposed(QPainter* painter, const QRectF& part) override
    {
        const QRectF target = boundingRect();
        const QRectF met = part & target;
        const QRectF& exposed = met.isEmpty() ? target : met;
        if (fLayer->fBackground.isValid() && fLayer->fBackground.alpha() > 0 && !CoveredOpaquely(target))
            painter->fillRect(exposed, fLayer->fBackground);
        if (fState.contents.isNull())
            return;
        const double ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const bool unscaled = painter->worldTransform().type() <= QTransform::TxTranslate;
        if (!fState.fadeFrom.isNull()) {
            Paint(painter, target, exposed, fState.fadeFrom, fFadeFrom, ratio, unscaled);
            if (!Shows(fState.fadeProgress))
                return;
            painter->setOpacity(painter->opacity() * fState.fadeProgress);
        }
        Paint(painter, target, exposed, fState.contents, fContents, ratio, unscaled);
    }

    // The item shows an opaque picture over all of its frame, at full opacity.
    bool Opaque()
    {
        if (fState.contents.isNull() || !fState.fadeFrom.isNull() || fState.hidden || fState.opacity < 1
            || fState.rotation != 0)
            return false;
        if (fOpaqueKey != fState.contents.cacheKey()) {
            fOpaqueKey = fState.contents.cacheKey();
            fOpaque = IsOpaque(fState.contents);
        }
        return fOpaque;
    }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override
    {
        // Leaving a scene repaints where the item showed; coming into one, where it shows.
        if (change == ItemSceneChange) {
            if (LayerScene* scene = Scene()) {
                scene->Dirty(fShown);
                scene->Restack();
            }
            fShown = {};
        } else if (change == ItemSceneHasChanged) {
            Touched(false, true);
        } else if (change == ItemParentHasChanged) {
            Touched(false, true);
        }
        return QGraphicsItem::itemChange(change, value);
    }

private:
    LayerScene* Scene() const { return dynamic_cast<LayerScene*>(scene()); }

    bool OtherViews() const
    {
        const LayerScene* layers = Scene();
        return layers ? layers->HasOtherViews() : scene() != nullptr;
    }

    // A picture drawn over another at this opacity changes a pixel: the painter blends in 256ths,
    // and a fade begun a few microseconds ago (by the pick that started it) adds nothing.
    static bool Shows(double opacity) { return opacity * 256 >= 0.5; }

    // The pictures the item shows and how far the one fades in over the other, in the
    // painter's 256ths: a frame that would blend them alike draws nothing new. A fade that has
    // not yet shown anything looks like the picture it fades from, shown alone: a pick's own
    // frame would draw the tile just as it was.
    struct Look {
        qint64 under = 0;
        qint64 over = 0;
        int progress = 0;
        bool operator==(const Look&) const = default;
    };

    static Look LookOf(const LayerState& state)
    {
        if (!state.fadeFrom.isNull() && !Shows(state.fadeProgress))
            return { state.fadeFrom.cacheKey() };
        if (state.fadeFrom.isNull() || state.fadeProgress >= 1)
            return { state.contents.cacheKey() };
        return { state.fadeFrom.cacheKey(), state.contents.cacheKey(), qRound(state.fadeProgress * 256) };
    }

    static bool IsOpaque(const QImage& image)
    {
        if (!image.hasAlphaChannel())
            return true;
        if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
            return false;
        // A row's alphas are and-ed together without a branch per pixel: the field's
        // background at 3840 x 2160 is eight million pixels, scanned on every resize.
        const int width = image.width();
        const int height = image.height();
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            QRgb all = 0xFF000000u;
            for (int x = 0; x < width; ++x)
                all &= line[x];
            if ((all & 0xFF000000u) != 0xFF000000u)
                return false;
        }
        return true;
    }

    // The background colour lies under a first sublayer whose opaque picture covers the whole
    // frame (the field's black under its painted background): it would only be painted over.
    bool CoveredOpaquely(const QRectF& target) const
    {
        if (fLayer->fSublayers.empty())
            return false;
        LayerItem* first = fLayer->fSublayers.front()->fItem.get();
        return first->isVisible() && first->opacity() >= 1 && first->pos() == QPointF(0, 0)
            && first->boundingRect().contains(target) && first->Opaque();
    }

    // A picture scaled once to a size in device pixels (the raster engine's pixmaps are images:
    // one that needs no scaling is kept as it is, without a conversion).
    struct Scaled {
        qint64 key = 0;
        QSize size;
        QImage picture;
    };

    void Paint(QPainter* painter, const QRectF& target, const QRectF& exposed, const QImage& image, Scaled& cache,
        double ratio, bool unscaled) const
    {
        if (!unscaled) {
            painter->setRenderHint(
                QPainter::SmoothPixmapTransform, target.size() != QSizeF(image.size()) / image.devicePixelRatio());
            Draw(painter, target, image);
            return;
        }
        const QSize device = (target.size() * ratio).toSize();
        if (device.isEmpty())
            return;
        if (cache.key != image.cacheKey() || cache.size != device || cache.picture.isNull()) {
            cache.key = image.cacheKey();
            cache.size = device;
            cache.picture = ScaledTo(image, target, device, ratio);
        }
        const QRectF source(exposed.topLeft() * ratio, exposed.size() * ratio);
        painter->drawImage(exposed, cache.picture, source);
    }

    // The picture as the item shows it, at its size in device pixels: the picture itself when
    // it has that size already, else drawn scaled as a frame would draw it.
    QImage ScaledTo(const QImage& image, const QRectF& target, QSize device, double ratio) const
    {
        if (image.size() == device && fLayer->fGravity == ContentsGravity::Resize)
            return image;
        if (image.size() == device && QSizeF(image.size()) / image.devicePixelRatio() == target.size())
            return image;
        QImage scaled(device, QImage::Format_ARGB32_Premultiplied);
        scaled.setDevicePixelRatio(ratio);
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, target.size() != QSizeF(image.size()) / image.devicePixelRatio());
        Draw(&painter, target, image);
        return scaled;
    }

    void Draw(QPainter* painter, const QRectF& target, const QImage& image) const
    {
        QRectF source(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio());
        if (fLayer->fGravity == ContentsGravity::ResizeAspectFill && !source.isEmpty() && !target.isEmpty()) {
            // Scale to cover the whole target, cutting what lies beyond it evenly on both sides.
            const double scale = std::max(target.width() / source.width(), target.height() / source.height());
            const QSizeF shown = target.size() / scale;
            source = QRectF(source.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
        }
        const double ratio = image.devicePixelRatio();
        const QRectF pixels(source.topLeft() * ratio, source.size() * ratio);
        painter->drawImage(target, image, pixels);
    }

    Layer* fLayer;
    LayerState fState;
    // Where the item last showed in its scene, empty while hidden.
    QRectF fShown;
    qint64 fOpaqueKey = 0;
    bool fOpaque = false;
    Scaled fContents;
    Scaled fFadeFrom;
};

Layer::Layer()
    : fItem(std::make_unique<LayerItem>(this))
{
    fItem->Show(fModel);
}

Layer::~Layer()
{
    TheEngine().Untrack(this);
    // Stop callbacks still run for what was queued; they see a null layer reference.
    std::vector<Keyed> animations;
    animations.swap(fAnimations);
    for (auto& keyed : animations)
        Stopped(std::move(keyed), false);
    for (Layer* sublayer : std::vector<Layer*>(fSublayers))
        sublayer->RemoveFromSuperlayer();
    RemoveFromSuperlayer();
    if (QGraphicsScene* scene = fItem->scene())
        scene->removeItem(fItem.get());
}

void Layer::SetPosition(QPointF position)
{
    fModel.position = position;
    ModelChanged();
}

void Layer::SetZPosition(double z)
{
    fModel.zPosition = z;
    ModelChanged();
}

void Layer::SetOpacity(double opacity)
{
    fModel.opacity = std::clamp(opacity, 0.0, 1.0);
    ModelChanged();
}

void Layer::SetHidden(bool hidden)
{
    fModel.hidden = hidden;
    ModelChanged();
}

void Layer::SetBounds(QRectF bounds)
{
    fModel.bounds = bounds;
    ModelChanged();
}

void Layer::SetFrame(QRectF frame)
{
    fModel.position = frame.topLeft();
    fModel.bounds = QRectF(QPointF(0, 0), frame.size());
    ModelChanged();
}

void Layer::SetRotation(double degrees)
{
    fModel.rotation = degrees;
    ModelChanged();
}

void Layer::SetContents(const QImage& contents)
{
    fModel.contents = contents;
    ModelChanged();
}

void Layer::SetContentsGravity(ContentsGravity gravity)
{
    if (gravity == fGravity)
        return;
    fGravity = gravity;
    fItem->Restyle();
}

void Layer::SetBackgroundColor(QColor colour)
{
    if (colour == fBackground)
        return;
    fBackground = colour;
    fItem->Restyle();
}

void Layer::SetBottomUp(bool bottomUp)
{
    fBottomUp = bottomUp;
    SyncTree(MediaTime());
}

void Layer::AddSublayer(Layer* layer)
{
    if (!layer || layer == this)
        return;
    layer->RemoveFromSuperlayer();
    layer->fSuperlayer = this;
    fSublayers.push_back(layer);
    layer->fItem->setParentItem(fItem.get());
    layer->SyncItem(MediaTime());
}

void Layer::RemoveFromSuperlayer()
{
    if (!fSuperlayer)
        return;
    auto& siblings = fSuperlayer->fSublayers;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    fSuperlayer = nullptr;
    QGraphicsScene* scene = fItem->scene();
    fItem->setParentItem(nullptr);
    // Out of the tree means out of the scene: the layer keeps owning its item.
    if (scene)
        scene->removeItem(fItem.get());
}

void Layer::AddAnimation(Animation animation, const std::string& key)
{
    RemoveAnimation(key);
    fAnimations.push_back(Keyed { key, std::move(animation), false });
    TheEngine().Track(this);
    Update(MediaTime());
}

const Animation* Layer::AnimationForKey(const std::string& key) const
{
    for (const auto& keyed : fAnimations) {
        if (keyed.key == key)
            return &keyed.animation;
    }
    return nullptr;
}

void Layer::RemoveAnimation(const std::string& key)
{
    auto it
        = std::find_if(fAnimations.begin(), fAnimations.end(), [&](const Keyed& k) { return k.key == key; });
    if (it == fAnimations.end())
        return;
    Keyed removed = std::move(*it);
    fAnimations.erase(it);
    Stopped(std::move(removed), false);
    if (fAnimations.empty())
        TheEngine().Untrack(this);
    SyncItem(MediaTime());
}

void Layer::RemoveAllAnimations()
{
    std::vector<Keyed> removed;
    removed.swap(fAnimations);
    for (auto& keyed : removed)
        Stopped(std::move(keyed), false);
    TheEngine().Untrack(this);
    SyncItem(MediaTime());
}

bool Layer::IsMoving() const
{
    return std::any_of(fAnimations.begin(), fAnimations.end(), [](const Keyed& keyed) {
        return keyed.animation.property == LayerProperty::Position || keyed.animation.property == LayerProperty::Bounds;
    });
}

std::vector<std::string> Layer::AnimationKeys() const
{
    std::vector<std::string> keys;
    for (const auto& keyed : fAnimations)
        keys.push_back(keyed.key);
    return keys;
}

LayerState Layer::Presentation(double time) const
{
    LayerState state = fModel;
    for (const auto& keyed : fAnimations) {
        const Animation& a = keyed.animation;
        if (time < a.beginTime) {
            if (FillsBackwards(a.fill))
                ApplyAt(state, a, 0);
        } else if (time >= a.EndTime()) {
            if (FillsForwards(a.fill))
                ApplyAt(state, a, 1);
        } else {
            ApplyAt(state, a, a.duration > 0 ? (time - a.beginTime) / a.duration : 1);
        }
    }
    return state;
}

QGraphicsItem* Layer::Item() const
{
    return fItem.get();
}

void Layer::Update(double time, double endsWithin)
{
    // Ended early only while nothing waits to begin on the layer: what shows between the two
    // would be the model, not the start of the one to come.
    const bool waiting = endsWithin > 0 && std::any_of(fAnimations.begin(), fAnimations.end(), [time](const Keyed& keyed) {
        return time < keyed.animation.beginTime;
    });
    const double ends = time + (waiting ? 0 : endsWithin);
    std::vector<Keyed> finished;
    for (auto it = fAnimations.begin(); it != fAnimations.end();) {
        if (!it->started && time >= it->animation.beginTime) {
            it->started = true;
            TheEngine().Post(it->animation.onStart);
        }
        if (ends >= it->animation.EndTime()) {
            finished.push_back(std::move(*it));
            it = fAnimations.erase(it);
        } else {
            ++it;
        }
    }
    if (fAnimations.empty())
        TheEngine().Untrack(this);
    for (auto& keyed : finished)
        Stopped(std::move(keyed), true);
    SyncItem(time);
}

void Layer::ModelChanged()
{
    SyncTree(MediaTime());
}

void Layer::SyncItem(double time)
{
    LayerState state = Presentation(time);
    // A cross-fade that has begun shows at least the step of its first frame: the frame of the
    // input that starts it (a pick, a hint) would draw the picture just as it was, and its first
    // change would wait a whole interval for the clock's first tick. From that tick on the fade
    // shows as the time has it, so every later frame looks as before.
    constexpr double kFrameSeconds = kFrameMilliseconds / 1000.0;
    for (const auto& keyed : fAnimations) {
        const Animation& a = keyed.animation;
        if (a.property == LayerProperty::Contents && time >= a.beginTime && time < a.beginTime + kFrameSeconds
            && time < a.EndTime())
            ApplyAt(state, a, std::min(1.0, kFrameSeconds / a.duration));
    }
    const bool drawn = fItem->Show(state);
    QPointF at = state.position;
    if (fSuperlayer && fSuperlayer->fBottomUp) {
        const double parentHeight = fSuperlayer->Presentation(time).bounds.height();
        at.setY(parentHeight - state.position.y() - state.bounds.height());
    }
    // Only what changed: the item's setters mark it dirty (a rotation even when it stays the
    // same), and a frame of a fade changes the picture alone.
    bool carried = false;
    bool restacked = false;
    if (fItem->pos() != at) {
        fItem->setPos(at);
        carried = true;
    }
    if (fItem->zValue() != state.zPosition) {
        restacked = Restacks(fItem->zValue(), state.zPosition);
        fItem->setZValue(state.zPosition);
    }
    if (fItem->opacity() != state.opacity) {
        fItem->setOpacity(state.opacity);
        carried = true;
    }
    if (fItem->isVisible() == state.hidden) {
        fItem->setVisible(!state.hidden);
        carried = true;
    }
    if (fItem->rotation() != state.rotation) {
        fItem->setRotation(state.rotation);
        carried = true;
    }
    if (drawn || carried || restacked)
        fItem->Touched(carried || restacked, restacked);
}

bool Layer::Restacks(double from, double to) const
{
    // A tile raised while it slides climbs a little in every frame: it changes places with a
    // sibling only when it passes one's depth (a tie is settled by age, so it counts too).
    // The sublayers are read rather than the item's siblings: asking an item for its children
    // sorts them again after every change of depth.
    if (!fSuperlayer || fItem->parentItem() != fSuperlayer->fItem.get())
        return true;
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    return std::any_of(fSuperlayer->fSublayers.begin(), fSuperlayer->fSublayers.end(), [&](const Layer* sibling) {
        const double z = sibling->fItem->zValue();
        return sibling != this && z >= low && z <= high;
    });
}

void Layer::SyncTree(double time)
{
    SyncItem(time);
    // Sublayers of a bottom-up layer sit by its height.
    if (fBottomUp) {
        for (Layer* sublayer : fSublayers)
            sublayer->SyncItem(time);
    }
}

void Layer::Stopped(Keyed keyed, bool finished)
{
    if (!keyed.animation.onStop)
        return;
    TheEngine().Post([stop = std::move(keyed.animation.onStop), finished] { stop(finished); });
}

namespace {

// Brings the animated layers up to the time; the scenes they are drawn in are left in the
// engine's list.
void BringUpToDate(double now, double endsWithin = 0)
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

// While a frame is made, the scenes its layers touch are flushed by the frame itself: a flush
// posted meanwhile would only wake the event loop once more.
bool gInFrame = false;
std::vector<QPointer<LayerScene>> gUnflushed;

} // namespace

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

LayerScene::LayerScene(QObject* parent)
    : QGraphicsScene(parent)
{
    setItemIndexMethod(QGraphicsScene::NoIndex);
    connect(this, &QGraphicsScene::sceneRectChanged, this, [this] { DirtyAll(); });
}

LayerScene::~LayerScene()
{
    fDying = true;
    for (const auto& root : fRoots) {
        if (root && root->Item()->scene() == this)
            removeItem(root->Item());
    }
}

void LayerScene::AddRootLayer(Layer* layer)
{
    if (!layer)
        return;
    addItem(layer->Item());
    fRoots.emplace_back(layer);
    DirtyAll();
}

void LayerScene::RemoveRootLayer(Layer* layer)
{
    if (layer && layer->Item()->scene() == this)
        removeItem(layer->Item());
    fRoots.erase(std::remove(fRoots.begin(), fRoots.end(), QPointer<Layer>(layer)), fRoots.end());
    DirtyAll();
}

void LayerScene::ShowIn(QGraphicsView* view, QColor beyond)
{
    if (!view)
        return;
    fBeyond = beyond;
    view->setScene(this);
    view->setOptimizationFlag(QGraphicsView::IndirectPainting, true);
    // Layers draw pictures inside their frames and nothing beyond them (a view that scales falls
    // back on the view's own painting); items leave the painter as they found it.
    view->setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing, true);
    view->setOptimizationFlag(QGraphicsView::DontSavePainterState, true);
    // The layers tell the view what to repaint; the view does not follow the items itself.
    view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setCacheMode(QGraphicsView::CacheNone);
    if (fViewport)
        fViewport->removeEventFilter(this);
    fView = view;
    fViewport = view->viewport();
    fViewport->installEventFilter(this);
    // A scroll shows other parts of the field: without the view's own updates it repaints here.
    for (const QMetaObject::Connection& scroll : fScrolls)
        disconnect(scroll);
    fScrolls.clear();
    for (QScrollBar* bar : { view->horizontalScrollBar(), view->verticalScrollBar() })
        fScrolls.push_back(connect(bar, &QScrollBar::valueChanged, this, [this] { DirtyAll(); }));
    DirtyAll();
}

bool LayerScene::HasOtherViews() const
{
    const QList<QGraphicsView*> shown = views();
    return std::any_of(shown.begin(), shown.end(), [this](QGraphicsView* view) { return view != fView; });
}

void LayerScene::Dirty(const QRectF& sceneRect)
{
    if (fDying || !fViewport)
        return;
    if (!sceneRect.isEmpty())
        fTouched.push_back(sceneRect);
    if (fTouched.empty() || fFlushPosted)
        return;
    if (gInFrame) {
        if (std::find(gUnflushed.begin(), gUnflushed.end(), this) == gUnflushed.end())
            gUnflushed.emplace_back(this);
        return;
    }
    fFlushPosted = true;
    QMetaObject::invokeMethod(this, [this] { Flush(); }, Qt::QueuedConnection);
}

void LayerScene::Shown(const QGraphicsItem* item, const QRectF& sceneRect)
{
    if (fRestack)
        return;
    const auto at = fPlace.find(item);
    if (at == fPlace.end())
        fRestack = true;
    else
        fPlaced[at->second].shown = sceneRect.toAlignedRect();
}

void LayerScene::DirtyAll()
{
    // Sublayers moved with their layer: where each shows is looked up again.
    fRestack = true;
    fTouched.clear();
    if (!fDying && fViewport)
        fViewport->update();
}

// Up to this many rectangles repaint one by one, as the view's own smart updates did.
constexpr size_t kManyRectangles = 50;

void LayerScene::Flush(bool repaintNow, bool merge)
{
    fFlushPosted = false;
    if (fTouched.empty())
        return;
    if (!fView || !fViewport || fView->scene() != this) {
        fTouched.clear();
        return;
    }
    const QTransform toView = fView->viewportTransform();
    const QRect inside = fViewport->rect();
    QRegion region;
    if (merge || fTouched.size() > kManyRectangles) {
        QRectF all;
        for (const QRectF& rect : fTouched)
            all |= rect;
        region = toView.mapRect(all).toAlignedRect() & inside;
    } else {
        for (const QRectF& rect : fTouched)
            region += toView.mapRect(rect).toAlignedRect() & inside;
    }
    fTouched.clear();
    // A frame paints now: an update would post a request to the window and wake the event
    // loop once more for a paint the frame makes anyway.
    if (repaintNow && DrawIntoWindow(region))
        return;
    if (repaintNow)
        fViewport->repaint(region);
    else
        fViewport->update(region);
}

bool LayerScene::DrawIntoWindow(const QRegion& region)
{
    if (!DrawsItsView())
        return false;
    return platform::DrawIntoWindow(*fViewport, region, [this](QPaintDevice& picture, QPoint origin, const QRegion& seen) {
        {
            QPainter painter(&picture);
            painter.translate(origin);
            PaintWith(painter, seen);
        }
        if (fOnDrawn)
            fOnDrawn(seen);
        return true;
    });
}

bool LayerScene::eventFilter(QObject* object, QEvent* event)
{
    if (object == fViewport && event->type() == QEvent::Paint) {
        fExposed = static_cast<QPaintEvent*>(event)->region();
        return PaintView(fExposed);
    }
    return false;
}

// Only what lies beyond the scene's rectangle: within it the root layers paint every pixel.
void LayerScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    if (!fBeyond.isValid())
        return;
    const QRegion beyond = QRegion(rect.toAlignedRect()) - QRegion(sceneRect().toAlignedRect());
    for (const QRect& part : beyond)
        painter->fillRect(part, fBeyond);
}

namespace {

// Visits the item and its children in the order they are drawn: a child above its parent unless
// it stacks behind it, siblings by z and then by age (the order childItems gives).
template <class Visit> void InStackingOrder(QGraphicsItem* item, const Visit& visit)
{
    const QList<QGraphicsItem*> children = item->childItems();
    for (QGraphicsItem* child : children) {
        if (child->flags() & QGraphicsItem::ItemStacksBehindParent)
            InStackingOrder(child, visit);
    }
    visit(item);
    for (QGraphicsItem* child : children) {
        if (!(child->flags() & QGraphicsItem::ItemStacksBehindParent))
            InStackingOrder(child, visit);
    }
}

// Draws the items the view found exposed, each on its own with its scene transform and
// effective opacity, in the order the scene's own walk would draw them: the layer tree in
// stacking order (a child above its parent, siblings by z and then by age). The view's list is
// in that order for a part of the scene, but not when the whole scene is exposed.
class ItemPainter {
public:
    // The parts are in the view's pixels, which the base transform puts on the painter's device.
    ItemPainter(QPainter* painter, QWidget* widget, const QRegion* parts, const QTransform& base = QTransform())
        : fPainter(painter)
        , fWidget(widget)
        , fParts(parts)
        , fBase(base)
        , fBounds(parts ? parts->boundingRect() : QRect())
        , fView(painter->worldTransform())
        , fInView(fView * base.inverted())
        , fHints(painter->renderHints())
        , fOpacity(painter->opacity())
    {
    }

    ~ItemPainter()
    {
        fPainter->setWorldTransform(fView);
        fPainter->setOpacity(fOpacity);
        Restore();
    }

    // The item and its children, each drawn where it was exposed, if it was.
    void Walk(QGraphicsItem* top, const std::vector<std::pair<QGraphicsItem*, int>>& exposed,
        const QStyleOptionGraphicsItem options[])
    {
        InStackingOrder(top, [&](QGraphicsItem* item) {
            const auto found = std::lower_bound(exposed.begin(), exposed.end(), std::make_pair(item, 0));
            if (found != exposed.end() && found->first == item) {
                Paint(item, &options[found->second]);
            } else if (fParts) {
                // The view's look-up of the items in a region of several rectangles (through a
                // path) was seen to miss one that a rectangle shows in part: each rectangle is
                // tried here instead.
                Whole(item);
            }
        });
    }

    // The item where the rectangles show it.
    void Whole(QGraphicsItem* item) { Paint(item, nullptr); }

private:
    void Restore()
    {
        fPainter->setRenderHints(fHints, true);
        fPainter->setRenderHints(~fHints, false);
    }

    // The view's option for the item, if it made one; else the item is drawn whole.
    void Paint(QGraphicsItem* item, const QStyleOptionGraphicsItem* option)
    {
        if (!item->isVisible() || item->effectiveOpacity() <= 0)
            return;
        const QTransform transform = item->sceneTransform() * fView;
        if (!fParts || transform.type() > QTransform::TxTranslate) {
            Draw(item, transform, option ? option->exposedRect : item->boundingRect(), option);
            return;
        }
        // Each repainted rectangle the item meets, clipped to it: the raster engine copies and
        // blends within one rectangle directly, where a clip of several sends every row through
        // its general span path and its helper threads. The rectangles are in the view's pixels.
        const QTransform inView = item->sceneTransform() * fInView;
        const QRect shown = inView.mapRect(item->boundingRect()).toAlignedRect();
        if (!fBounds.intersects(shown))
            return;
        // One rectangle is the paint's own clip already.
        const bool several = fParts->rectCount() > 1;
        for (const QRect& part : *fParts) {
            const QRect clip = part & shown;
            if (clip.isEmpty())
                continue;
            // Whole pixels of the item's picture, so that each lands where the item drawn whole
            // would put it (a moving item sits between pixels); the clip keeps the rest out.
            const QRectF within
                = QRectF(inView.inverted().mapRect(QRectF(clip)).toAlignedRect()) & item->boundingRect();
            if (several) {
                fPainter->setWorldTransform(fBase);
                fPainter->setClipRect(clip);
            }
            Draw(item, transform, within, option);
        }
        if (several)
            fPainter->setClipping(false);
    }

    void Draw(QGraphicsItem* item, const QTransform& transform, const QRectF& exposed,
        const QStyleOptionGraphicsItem* option)
    {
        fPainter->setWorldTransform(transform);
        fPainter->setOpacity(fOpacity * item->effectiveOpacity());
        Restore();
        if (item->type() == ExposedItem::kType) {
            static_cast<ExposedItem*>(item)->PaintExposed(fPainter, exposed);
            return;
        }
        QStyleOptionGraphicsItem within = option ? *option : QStyleOptionGraphicsItem();
        within.exposedRect = exposed;
        item->paint(fPainter, &within, fWidget);
    }

    QPainter* fPainter;
    QWidget* fWidget;
    const QRegion* fParts;
    const QTransform fBase;
    const QRect fBounds;
    const QTransform fView;
    const QTransform fInView; // from the scene to the view's pixels
    const QPainter::RenderHints fHints;
    const double fOpacity;
};

} // namespace

void LayerScene::drawItems(
    QPainter* painter, int count, QGraphicsItem* items[], const QStyleOptionGraphicsItem options[], QWidget* widget)
{
    // Looked up by item; kept between frames so that a frame allocates nothing.
    fExposedItems.clear();
    fTops.clear();
    for (int i = 0; i < count; ++i) {
        fExposedItems.emplace_back(items[i], i);
        QGraphicsItem* top = items[i]->topLevelItem();
        if (std::find(fTops.begin(), fTops.end(), top) == fTops.end())
            fTops.push_back(top);
    }
    std::sort(fExposedItems.begin(), fExposedItems.end());
    SortTops();
    const bool split = widget && widget == fViewport && fExposed.rectCount() > 1
        && painter->worldTransform().type() <= QTransform::TxTranslate;
    ItemPainter paint(painter, widget, split ? &fExposed : nullptr);
    for (QGraphicsItem* top : fTops)
        paint.Walk(top, fExposedItems, options);
}

// The root layers join the top-level items, all by z, then in the order they came into the scene.
void LayerScene::SortTops()
{
    for (const QPointer<Layer>& root : fRoots) {
        if (root && root->Item()->scene() == this
            && std::find(fTops.begin(), fTops.end(), root->Item()) == fTops.end())
            fTops.push_back(root->Item());
    }
    auto age = [this](QGraphicsItem* item) {
        const auto at = std::find_if(fRoots.begin(), fRoots.end(), [item](const QPointer<Layer>& root) {
            return root && root->Item() == item;
        });
        return at - fRoots.begin();
    };
    std::stable_sort(fTops.begin(), fTops.end(), [&](QGraphicsItem* a, QGraphicsItem* b) {
        return a->zValue() != b->zValue() ? a->zValue() < b->zValue() : age(a) < age(b);
    });
}

// A view that scales or turns is left to paint itself.
bool LayerScene::DrawsItsView() const
{
    return fView && fView->viewport() == fViewport && fView->scene() == this
        && fView->viewportTransform().type() <= QTransform::TxTranslate;
}

// The view's repaint drawn here: the background beyond the field, then every layer the region
// meets, rectangle by rectangle.
bool LayerScene::PaintView(const QRegion& region)
{
    if (!DrawsItsView())
        return false;
    QPainter painter(fViewport);
    PaintWith(painter, region);
    if (fOnDrawn)
        fOnDrawn(region);
    return true;
}

void LayerScene::PaintWith(QPainter& painter, const QRegion& region)
{
    const QTransform toView = fView->viewportTransform();
    // The painter's own transform puts the view's pixels where the picture holds them.
    const QTransform base = painter.worldTransform();
    painter.setRenderHints(fView->renderHints());
    painter.setWorldTransform(toView * base);
    const QRectF exposed = toView.inverted().mapRect(QRectF(region.boundingRect()));
    drawBackground(&painter, exposed);
    if (fRestack) {
        fRestack = false;
        fPlaced.clear();
        fPlace.clear();
        fTops.clear();
        SortTops();
        for (QGraphicsItem* top : fTops)
            Place(top);
    }
    const QRect bounds = exposed.toAlignedRect();
    ItemPainter paint(&painter, fViewport, &region, base);
    for (const Placed& placed : fPlaced) {
        if (placed.shown.intersects(bounds))
            paint.Whole(placed.item);
    }
}

// The item and its children in the order they are drawn, with where each shows.
void LayerScene::Place(QGraphicsItem* top)
{
    InStackingOrder(top, [this](QGraphicsItem* item) {
        fPlace[item] = fPlaced.size();
        fPlaced.push_back({ item->isVisible() ? item->sceneBoundingRect().toAlignedRect() : QRect(), item });
    });
}

QImage RenderScene(QGraphicsScene* scene, QRectF region, double devicePixelRatio)
{
    BringUpToDate(MediaTime());
    const QSize size = (region.size() * devicePixelRatio).toSize();
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    if (scene) {
        QPainter painter(&image);
        scene->render(&painter, QRectF(QPointF(0, 0), region.size()), region);
    }
    return image;
}

} // namespace platform
