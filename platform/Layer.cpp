#include "platform/Layer.h"

#include "platform/AnimationFrame.h"
#include "platform/LayerScene.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace platform {

namespace {

constexpr double kFrameSeconds = kFrameMilliseconds / 1000.0;

// A cross-fade of more than a frame; a change of picture at one moment (a flip's reveal) shows
// when it is due.
bool LeadsByAFrame(const Animation& animation)
{
    return animation.property == LayerProperty::Contents && animation.duration > kFrameSeconds;
}

} // namespace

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
    UntrackAnimated(this);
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
    TrackAnimated(this);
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
        UntrackAnimated(this);
    SyncItem(MediaTime());
}

void Layer::RemoveAllAnimations()
{
    std::vector<Keyed> removed;
    removed.swap(fAnimations);
    for (auto& keyed : removed)
        Stopped(std::move(keyed), false);
    UntrackAnimated(this);
    SyncItem(MediaTime());
}

bool Layer::IsMoving() const
{
    return std::any_of(fAnimations.begin(), fAnimations.end(), [](const Keyed& keyed) {
        return keyed.animation.property == LayerProperty::Position || keyed.animation.property == LayerProperty::Bounds;
    });
}

LayerState Layer::Presentation(double time) const
{
    LayerState state = fModel;
    for (const auto& keyed : fAnimations)
        ApplyAtTime(state, keyed.animation, time);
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
            PostToEventLoop(it->animation.onStart);
        }
        // A fade shown a frame ahead has shown its end a frame early.
        const double lead = LeadsByAFrame(it->animation) && time >= it->animation.beginTime ? kFrameSeconds : 0;
        if (ends + lead >= it->animation.EndTime()) {
            finished.push_back(std::move(*it));
            it = fAnimations.erase(it);
        } else {
            ++it;
        }
    }
    if (fAnimations.empty())
        UntrackAnimated(this);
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
    // A cross-fade that has begun shows one frame ahead of the time. The frame of the input that
    // starts it (a pick, a hint) then draws its first step at once and every tick of the frame
    // clock the next one; shown as the time has it, the first tick would draw just what the
    // input's frame drew, and the first step would stand for two frames.
    for (const auto& keyed : fAnimations) {
        const Animation& a = keyed.animation;
        if (LeadsByAFrame(a) && time >= a.beginTime && time < a.EndTime())
            ApplyAt(state, a, std::min(1.0, (time - a.beginTime + kFrameSeconds) / a.duration));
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
    PostToEventLoop([stop = std::move(keyed.animation.onStop), finished] { stop(finished); });
}

} // namespace platform
