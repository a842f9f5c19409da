// A picture on the play field (tile, marker, dragged picture) on a layer of its own, and the
// one animation clock on which every play-field animation is queued.
#pragma once

#include "library/core/clTypes.h"

#include <functional>
#include <memory>

class clImage;
namespace platform {
class Layer;
}

// Callers give y counted down from the top of the play field; a sprite stores the layer's
// bottom-up coordinate H - 1 - y - height, H the root layer's height at the time of the call.
class clSprite {
public:
    clSprite();
    ~clSprite();
    clSprite(const clSprite&) = delete;
    clSprite& operator=(const clSprite&) = delete;

    // Shows the image at once; false for a null image or without a layer.
    bool SetImage(clImage* image);
    // Readies the spare image at this size in pixels and makes it current; null for a size
    // below 1.
    clImage* NewImage(i32 newWidth, i32 newHeight);

    void Place(i32 newX, i32 newY, i32 newLevel, bool background);
    void Lift();
    void PlaceBelow(i32 newX, i32 newY, i32 newLevel);
    void Remove();
    void HideAnimated();
    void Show(clImage* image);
    void Fade(clImage* image);
    void Flip(clImage* image, bool withSound);
    // Queued after the moves before it: advances the animation clock (not inside a group).
    void MoveFrom(i32 fromX, i32 fromY, i32 fromLevel, i32 toX, i32 toY, i32 toLevel, double seconds);
    // From where the sprite is now, starting at the clock, which stays where it is.
    void MoveTo(i32 newX, i32 newY, i32 newLevel, double seconds);
    void MoveOnTop(i32 newX, i32 newY);
    void Raise();
    void SetInvisible();
    void SetVisible();
    bool DiffersFrom(i32 otherX, i32 otherY, i32 otherLevel) const;
    void ResetAndSetImage(clImage* image);
    void Reset();

    bool CreateLayer();
    void Attach();
    void Detach();
    i32 FlipY(i32 topDownY) const;
    double StackingOrder() const;

    platform::Layer* Layer() const { return layer.get(); }
    clImage* CurrentImage() const { return current.get(); }

    std::unique_ptr<platform::Layer> layer;
    i32 width = 0;
    i32 height = 0;
    i32 x = 0;
    i32 y = 0;
    i32 level = 0;
    bool attached = false;
    clSprite* previous = nullptr;
    clSprite* next = nullptr;
    std::unique_ptr<clImage> current;
    std::unique_ptr<clImage> spare;

private:
    bool EnsureLayer();
    void AttachAt(i32 layerX, i32 layerY);
    void QueueMove(i32 fromX, i32 fromLayerY, double seconds, bool withDelegate);
};

// z positions outside the stacking order.
constexpr double kBackgroundSpriteZ = -100;
constexpr double kDragSpriteZ = 1000;
constexpr double kRaiseZ = 500;

// The root layer every attached sprite is a sublayer of (the display's); null detaches.
void SetSpriteRoot(platform::Layer* root);
platform::Layer* SpriteRoot();
// Sprite pictures hold this many pixels per point of the play field (2 on a double-density
// screen); sizes and positions stay in points.
void SetSpritePixelRatio(i32 ratio);
i32 SpritePixelRatio();
// Played when a move or a flip with sound ends (the game sounds install it).
void SetAnimatedTileSound(std::function<void()> play);

void RemoveAllSprites();
void StopAllAnimations();
void DisableAnimation();
void EnableAnimation();
bool IsAnimationDisabled();
double AnimationStartTime();
void AdvanceAnimationClock(double seconds);
void BeginAnimationGroup();
void EndAnimationGroup();
bool IsAnyMoveRunning();
// Hurries the running moves to a third of what is left and waits for them, at most 3 seconds.
void FinishAnimations();

// The clock's state, for the tile view and tests.
double AnimationClock();
double LatestAnimationEnd();
clSprite* FirstSprite();
