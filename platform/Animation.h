// Retained layers with timed property animations on one shared media clock, drawn through
// QGraphicsScene items. Nothing here needs a screen: tests replace the clock with a manual one
// and read each layer's presented state at chosen times.
#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRegion>
#include <QRectF>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class QGraphicsItem;
class QGraphicsView;
class QStyleOptionGraphicsItem;
class QWidget;

namespace platform {

// Seconds of media time. The system clock counts from an arbitrary start and only moves forward.
class MediaClock {
public:
    virtual ~MediaClock() = default;
    virtual double Now() const = 0;
};

double MediaTime();
// Installs a clock (the caller keeps it alive); null goes back to the system clock.
void SetMediaClock(MediaClock* clock);

// A clock that moves only when told. Every move brings the animations up to the new time.
class ManualMediaClock : public MediaClock {
public:
    double Now() const override { return fNow; }
    void Set(double seconds);
    void Advance(double seconds) { Set(fNow + seconds); }

private:
    double fNow = 0;
};

// Installs a manual clock for its lifetime (tests).
class ManualClockScope {
public:
    explicit ManualClockScope(double start = 0);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    ManualMediaClock& Clock() { return fClock; }

private:
    ManualMediaClock fClock;
};

enum class LayerProperty { Position, ZPosition, Opacity, Bounds, Contents, Rotation };
using LayerValue = std::variant<double, QPointF, QRectF, QImage>;

// Which side of its active time an animation still shows: before the begin time (Backwards),
// after the end (Forwards; animations are removed at their end, so this matters only until then).
enum class FillMode { None, Forwards, Backwards, Both };

class Layer;

// One property animation. Two values make a basic animation, more make key frames spread
// evenly over the duration, or by distance when paced.
struct Animation {
    LayerProperty property = LayerProperty::Opacity;
    std::vector<LayerValue> values;
    bool paced = false;
    double beginTime = 0;
    double duration = 0;
    FillMode fill = FillMode::None;
    // Called from the event loop, never from inside the call that started or removed it.
    // finished is false when the animation was removed or replaced before its end.
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;
    // A weak reference a stop callback may use; it goes null with the layer.
    QPointer<Layer> userLayer;

    double EndTime() const { return beginTime + duration; }
};

// The state a layer shows at one moment: its model values with the animations applied.
struct LayerState {
    QPointF position;
    double zPosition = 0;
    double opacity = 1;
    bool hidden = false;
    QRectF bounds;
    double rotation = 0;
    QImage contents;
    // While contents cross-fade: the outgoing image and how far the new one has come (0-1).
    QImage fadeFrom;
    double fadeProgress = 1;
};

enum class ContentsGravity { Resize, ResizeAspectFill };

// A layer: model values, sublayers and animations keyed by name. The anchor point is the
// top-left corner of the bounds. A layer whose sublayers count up from its bottom edge
// (SetBottomUp) places them as the play field's coordinates expect.
class Layer : public QObject {
public:
    Layer();
    ~Layer() override;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    QPointF Position() const { return fModel.position; }
    void SetPosition(QPointF position);
    double ZPosition() const { return fModel.zPosition; }
    void SetZPosition(double z);
    double Opacity() const { return fModel.opacity; }
    void SetOpacity(double opacity);
    bool IsHidden() const { return fModel.hidden; }
    void SetHidden(bool hidden);
    QRectF Bounds() const { return fModel.bounds; }
    void SetBounds(QRectF bounds);
    // Position and bounds size at once.
    void SetFrame(QRectF frame);
    double Rotation() const { return fModel.rotation; }
    void SetRotation(double degrees);
    const QImage& Contents() const { return fModel.contents; }
    void SetContents(const QImage& contents);
    void SetContentsGravity(ContentsGravity gravity);
    void SetBackgroundColor(QColor colour);
    QColor BackgroundColor() const { return fBackground; }
    void SetBottomUp(bool bottomUp);
    bool IsBottomUp() const { return fBottomUp; }

    void AddSublayer(Layer* layer);
    void RemoveFromSuperlayer();
    Layer* Superlayer() const { return fSuperlayer; }
    const std::vector<Layer*>& Sublayers() const { return fSublayers; }

    // A new animation under a key replaces the old one, whose stop callback then runs.
    void AddAnimation(Animation animation, const std::string& key);
    const Animation* AnimationForKey(const std::string& key) const;
    void RemoveAnimation(const std::string& key);
    void RemoveAllAnimations();
    bool HasAnimations() const { return !fAnimations.empty(); }
    // An animation of the position or the bounds is queued or running.
    bool IsMoving() const;
    std::vector<std::string> AnimationKeys() const;

    LayerState Presentation(double time) const;
    LayerState Presentation() const { return Presentation(MediaTime()); }

    // The scene item that draws this layer; sublayers' items are its children. Put the root
    // layer's item into a LayerScene.
    QGraphicsItem* Item() const;

    // Brings animations up to the time: removes finished ones (stop callbacks posted), posts
    // start callbacks of those that began, and redraws. Runs on the engine's frame clock. One
    // that would end within endsWithin of the time ends now.
    void Update(double time, double endsWithin = 0);

private:
    struct Keyed {
        std::string key;
        Animation animation;
        bool started = false;
    };
    class LayerItem;

    void ModelChanged();
    void SyncItem(double time);
    // True when a new depth changes the layer's place among its siblings.
    bool Restacks(double from, double to) const;
    void SyncTree(double time);
    void Stopped(Keyed keyed, bool finished);

    LayerState fModel;
    QColor fBackground;
    ContentsGravity fGravity = ContentsGravity::Resize;
    bool fBottomUp = false;
    Layer* fSuperlayer = nullptr;
    std::vector<Layer*> fSublayers;
    std::vector<Keyed> fAnimations;
    std::unique_ptr<LayerItem> fItem;
};

// Brings every animated layer up to the current media time and draws the frame into the views
// that show them (the engine's frame clock does this every 16 ms, in every run-loop mode; a
// manual clock does it on each move). An animation that would end within endsWithin ends in
// this frame: the frame clock passes half its interval, so that an animation ends in the frame
// nearest its end rather than in the first one after it.
void UpdateAnimations(double endsWithin = 0);
// True while some layer has an animation queued or running.
bool AnimationsRunning();
// Runs the callbacks already posted (tests).
void DeliverAnimationCallbacks();

// A scene that gives the layer items back before it dies, so that layers keep owning them.
// The view it is shown in (ShowIn) is repainted and drawn by the scene itself: each layer
// reports the rectangles its change touched (where it was, where it is), and a frame draws the
// layers those rectangles meet, each on its own, in stacking order. The view's own machinery
// (the scene's pass over every item for the dirty ones, the look-up of the exposed items, a
// style option per item) cost more per frame than drawing the tile that changed.
// The scene keeps no item index: tiles move, leave and come back with every move, and a linear
// look-up over the field's few hundred items costs less than keeping a tree up to date.
class LayerScene : public QGraphicsScene {
public:
    explicit LayerScene(QObject* parent = nullptr);
    ~LayerScene() override;
    void AddRootLayer(Layer* layer);
    void RemoveRootLayer(Layer* layer);
    // Shows the scene in the view, painted as above. The root layers cover the scene's rectangle;
    // the view shows this colour beyond it and draws no background of its own under the layers.
    // A frame repaints the rectangles that changed, one by one (two tiles far apart are two
    // small rectangles, not the one that spans them).
    void ShowIn(QGraphicsView* view, QColor beyond);

    // A layer's change touched this rectangle of the scene (it is repainted on the next turn of
    // the event loop, or at once by the frame that made the change); all of the view.
    void Dirty(const QRectF& sceneRect);
    void DirtyAll();
    // Hands the touched rectangles to the view, each on its own (two tiles far apart are two
    // small rectangles), or merged into the one that holds them all (many layers on the move,
    // or a great many rectangles). A frame repaints them at once.
    void Flush(bool repaintNow = false, bool merge = false);
    // Views the scene does not draw itself follow the items' own updates.
    bool HasOtherViews() const;
    // Called with the region of the view each time the scene has drawn it (tests, benchmarks).
    void WatchDrawing(std::function<void(const QRegion&)> drawn) { fOnDrawn = std::move(drawn); }
    // Where an item shows now (empty while hidden), and that the stacking order changed.
    void Shown(const QGraphicsItem* item, const QRectF& sceneRect);
    void Restack() { fRestack = true; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    bool eventFilter(QObject* object, QEvent* event) override;
    void drawItems(QPainter* painter, int count, QGraphicsItem* items[], const QStyleOptionGraphicsItem options[],
        QWidget* widget) override;

private:
    void SortTops();
    void Place(QGraphicsItem* item);
    bool PaintView(const QRegion& region);
    bool DrawsItsView() const;
    // The layers the region of the view shows, drawn in stacking order with the painter, whose
    // transform puts the view's pixels on its device.
    void PaintWith(QPainter& painter, const QRegion& region);
    // A frame drawn straight into the window's picture and shown, as the view's own repaint
    // would draw it but without a paint event and the window's repaint machinery; false when
    // the view must repaint itself (a widget over the field, a window not shown).
    bool DrawIntoWindow(const QRegion& region);

    std::vector<QPointer<Layer>> fRoots;
    QColor fBeyond;
    QPointer<QGraphicsView> fView;
    // The region the view's viewport is repainting, in its coordinates.
    QPointer<QWidget> fViewport;
    QRegion fExposed;
    std::vector<std::pair<QGraphicsItem*, int>> fExposedItems;
    std::vector<QGraphicsItem*> fTops;
    std::vector<QRectF> fTouched;
    std::vector<QMetaObject::Connection> fScrolls;
    std::function<void(const QRegion&)> fOnDrawn;
    bool fFlushPosted = false;
    bool fDying = false;
    // Every item in stacking order with where it shows, in one array: a frame looks up the few
    // items its rectangles meet without visiting all of the field's items in memory the
    // 16 ms since the last frame let go cold.
    struct Placed {
        QRect shown;
        QGraphicsItem* item;
    };
    std::vector<Placed> fPlaced;
    std::unordered_map<const QGraphicsItem*, size_t> fPlace;
    bool fRestack = true;
};

// Renders the scene region to an image at the device pixel ratio (offscreen frames, tests,
// benchmarks), after bringing animations up to the current time.
QImage RenderScene(QGraphicsScene* scene, QRectF region, double devicePixelRatio = 1);

} // namespace platform
