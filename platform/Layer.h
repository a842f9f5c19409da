// A tree of retained layers: model values, sublayers and animations keyed by name, each layer
// drawn by a scene item of its own.
#pragma once

#include "platform/FrameClock.h"
#include "platform/Interpolation.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <string>
#include <vector>

class QGraphicsItem;

namespace platform {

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
    const QImage& Contents() const { return fModel.contents; }
    void SetContents(const QImage& contents);
    void SetContentsGravity(ContentsGravity gravity);
    void SetBackgroundColor(QColor colour);
    QColor BackgroundColor() const { return fBackground; }
    void SetBottomUp(bool bottomUp);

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

} // namespace platform
