#include "platform/LayerScene.h"

#include "platform/AnimationFrame.h"
#include "platform/FrameClock.h"
#include "platform/Layer.h"
#include "platform/WindowPicture.h"

#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace platform {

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
    if (InFrame()) {
        FlushAfterFrame(this);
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
