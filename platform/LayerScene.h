// The scene the layers' items are shown in, and the painter that draws its frames straight into
// the window that shows it.
#pragma once

#include <QColor>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QRegion>

#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

class QGraphicsView;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace platform {

class Layer;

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
