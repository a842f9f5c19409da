/*
 * Puts pictures on the play field as layers and queues their moves, fades and flips on one shared
 * time line. While attached, a sprite is linked into a list, which the functions that stop, hurry
 * or await animations walk through. The shared clock says when the next animation begins: MoveFrom
 * pushes it on, so such moves run one after another, while a group lets them run together. A moved
 * layer gets its final position at once, and the animation only covers the way there. Set the
 * picture before placing a sprite, since its height enters its position.
 */
#include "framework/clSprite.h"

#include "library/core/clImage.h"
#include "platform/Animation.h"
#include "platform/RunLoop.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Shared animation state of the play field.
struct SpriteState {
    platform::Layer* root = nullptr;
    // The attached sprites, oldest first; the list owns none of them.
    clSprite* first = nullptr;
    clSprite* last = nullptr;
    bool noAnimation = false;
    // When the next queued animation begins, in media time; it may lie in the past until
    // AnimationStartTime pulls it up.
    double clock = 0;
    double latestEnd = 0;
    bool group = false;
    std::function<void()> tileSound;
    i32 pixelRatio = 1;
};

// Never destroyed: sprites and the display held by static objects may go after it at exit.
SpriteState& State()
{
    static SpriteState* state = new SpriteState;
    return *state;
}

// Looks immediate, but as an animation the change still waits for its begin time on the clock.
constexpr double kInstant = 0.001;
constexpr double kFadeSeconds = 0.1;
constexpr double kFlipSeconds = 0.1;
// Half of kFlipSeconds: the picture changes when the tile is narrowest.
constexpr double kRevealDelay = 0.05;
constexpr double kFinishLimit = 3.0;

// IsAnyMoveRunning and FinishAnimations find moves by this key alone.
const char* const kMoveKey = "animate";
const char* const kRaiseKey = "raise";

void PlayTileSound()
{
    if (State().tileSound)
        State().tileSound();
}

// The move delegate: the moved layer ends fully visible, and the tile sounds when the move
// ran to its end (not when it was stopped or replaced by its hurried copy).
std::function<void(bool)> MoveDelegate(platform::Layer* layer)
{
    // The sprite may drop its layer before the animation stops; the pointer is then null.
    QPointer<platform::Layer> weak(layer);
    return [weak](bool finished) {
        if (weak)
            weak->SetOpacity(1);
        if (finished)
            PlayTileSound();
    };
}

platform::Animation Basic(platform::LayerProperty property, platform::LayerValue from,
    platform::LayerValue to, double begin, double duration, platform::FillMode fill)
{
    platform::Animation animation;
    animation.property = property;
    animation.values = { std::move(from), std::move(to) };
    animation.beginTime = begin;
    animation.duration = duration;
    animation.fill = fill;
    return animation;
}

// The picture as the layer shows it: its pixels over a logical size pixel-ratio times smaller.
QImage Contents(clImage* image)
{
    const QImage* picture = image ? image->GetCGImage() : nullptr;
    if (!picture)
        return QImage();
    QImage shown = *picture;
    shown.setDevicePixelRatio(State().pixelRatio);
    return shown;
}

i32 Logical(i32 pixels)
{
    return pixels / State().pixelRatio;
}

} // namespace

clSprite::clSprite() = default;

clSprite::~clSprite()
{
    if (layer)
        layer->RemoveFromSuperlayer();
    if (attached)
        Detach();
}

bool clSprite::EnsureLayer()
{
    return layer || CreateLayer();
}

bool clSprite::CreateLayer()
{
    if (layer)
        layer->RemoveFromSuperlayer();
    // Our layers never animate a change by themselves: only the animations queued here run.
    layer = std::make_unique<platform::Layer>();
    return layer != nullptr;
}

bool clSprite::SetImage(clImage* image)
{
    if (!image || !EnsureLayer())
        return false;
    width = Logical(image->width);
    height = Logical(image->height);
    layer->SetFrame(QRectF(x, y, width, height));
    layer->SetContents(Contents(image));
    return true;
}

// Two images take turns: the spare one is made ready for drawing and swapped in, while the layer
// goes on showing its old contents until an image is set again. Returns the image to draw into.
clImage* clSprite::NewImage(i32 newWidth, i32 newHeight)
{
    if (newWidth < 1 || newHeight < 1)
        return nullptr;
    if (!current)
        current = std::make_unique<clImage>();
    if (!spare)
        spare = std::make_unique<clImage>();
    if (spare->width == newWidth && spare->height == newHeight && spare->pixels) {
        spare->ReleaseCGImage();
    } else if (!spare->CreateImage(newWidth, newHeight)) {
        // When the new image cannot be made, the former one comes back and the sprite's size is
        // unchanged, so the image may differ in size from the one asked for.
        return current.get();
    }
    if (!EnsureLayer())
        return nullptr;
    width = Logical(newWidth);
    height = Logical(newHeight);
    layer->SetFrame(QRectF(x, y, width, height));
    std::swap(current, spare);
    return current.get();
}

i32 clSprite::FlipY(i32 topDownY) const
{
    // In a root 600 high, a sprite 40 high at 100 from the top gets 600 - 1 - 100 - 40 = 459. The
    // result holds for the height at the time of the call; a later picture of another height does
    // not correct y.
    const i32 rootHeight = State().root ? i32(State().root->Bounds().height()) : 0;
    return rootHeight - 1 - topDownY - height;
}

double clSprite::StackingOrder() const
{
    // The level decides first, then the place: level 2 at x 300, y 100 gives 40 + 2 = 42. On one
    // level a sprite further right or further down the field gets the higher value; the place
    // makes up for a whole level only from a difference of 2000 in x - y.
    return level * 20.0 + (x - y) * 0.01;
}

void clSprite::Attach()
{
    if (attached)
        return;
    SpriteState& state = State();
    previous = state.last;
    next = nullptr;
    if (state.last)
        state.last->next = this;
    else
        state.first = this;
    state.last = this;
    attached = true;
}

void clSprite::Detach()
{
    SpriteState& state = State();
    if (attached) {
        if (previous)
            previous->next = next;
        else if (state.first == this)
            state.first = next;
        if (next)
            next->previous = previous;
        else if (state.last == this)
            state.last = previous;
    }
    previous = next = nullptr;
    attached = false;
}

// Puts the layer into the root layer and the sprite into the list.
void clSprite::AttachAt(i32 layerX, i32 layerY)
{
    if (!EnsureLayer())
        return;
    if (!attached) {
        if (State().root)
            State().root->AddSublayer(layer.get());
        Attach();
    }
    layer->SetPosition(QPointF(layerX, layerY));
}

void clSprite::Place(i32 newX, i32 newY, i32 newLevel, bool background)
{
    x = newX;
    y = FlipY(newY);
    level = newLevel;
    AttachAt(x, y);
    if (!layer)
        return;
    layer->SetZPosition(background ? kBackgroundSpriteZ : StackingOrder());
    Lift();
}

void clSprite::Lift()
{
    if (!layer)
        return;
    const double z = StackingOrder();
    if (!State().noAnimation) {
        const double begin = AnimationStartTime();
        // Read before the layer's own values change below, so both animations set out from what is
        // on screen now.
        const platform::LayerState now = layer->Presentation();
        layer->AddAnimation(Basic(platform::LayerProperty::Opacity, now.opacity, 1.0, begin, kInstant,
                                platform::FillMode::Forwards),
            "draw");
        layer->AddAnimation(Basic(platform::LayerProperty::ZPosition, now.zPosition, z, begin, kInstant,
                                platform::FillMode::Forwards),
            "lift");
    }
    layer->SetOpacity(1);
    layer->SetZPosition(z);
}

void clSprite::PlaceBelow(i32 newX, i32 newY, i32 newLevel)
{
    x = newX;
    y = FlipY(newY);
    level = newLevel;
    AttachAt(x, y);
    if (!layer)
        return;
    // 4 is a fifth of a level's 20: the sprite goes under its neighbours on the same level but
    // stays above those of the level beneath.
    layer->SetZPosition(StackingOrder() - 4);
    layer->SetOpacity(1);
}

void clSprite::Remove()
{
    if (!attached)
        return;
    HideAnimated();
    if (layer)
        layer->RemoveFromSuperlayer();
    Detach();
}

void clSprite::HideAnimated()
{
    if (!layer)
        return;
    if (!State().noAnimation) {
        layer->AddAnimation(Basic(platform::LayerProperty::Opacity, layer->Presentation().opacity, 0.0,
                                AnimationStartTime(), kInstant, platform::FillMode::Forwards),
            "hide");
    }
    layer->SetOpacity(0);
}

void clSprite::Show(clImage* image)
{
    if (!image || !EnsureLayer() || !SetImage(image))
        return;
    if (!State().noAnimation) {
        layer->AddAnimation(Basic(platform::LayerProperty::Opacity, layer->Presentation().opacity, 1.0,
                                AnimationStartTime(), kInstant, platform::FillMode::Forwards),
            "show");
    }
    layer->SetOpacity(1);
}

void clSprite::Fade(clImage* image)
{
    if (!image || !EnsureLayer())
        return;
    const QImage next = Contents(image);
    const platform::LayerState now = layer->Presentation();
    width = Logical(image->width);
    height = Logical(image->height);
    const QRectF frame(x, y, width, height);
    // A fade to the picture the sprite shows, and will go on showing, would only draw it again in
    // every frame of the fade (a game that shows every face after a move fades each tile).
    const bool unchanged = now.fadeFrom.isNull() && now.contents.cacheKey() == next.cacheKey()
        && layer->Contents().cacheKey() == next.cacheKey();
    // Keys tell whether two pictures share the same data, not whether they look alike. If just the
    // frame differs, it is set below without a fade.
    if (unchanged && layer->Position() == frame.topLeft() && layer->Bounds().size() == frame.size())
        return;
    layer->SetFrame(frame);
    if (!State().noAnimation && !unchanged) {
        layer->AddAnimation(Basic(platform::LayerProperty::Contents, now.contents, next, AnimationStartTime(),
                                kFadeSeconds, platform::FillMode::Backwards),
            "fade");
    }
    layer->SetContents(next);
}

// Leaves the clock where it is, so flips queued in a row turn together. Without animation the
// picture changes silently, whatever withSound says.
void clSprite::Flip(clImage* image, bool withSound)
{
    if (!image || !EnsureLayer())
        return;
    const QImage next = Contents(image);
    // Must be read before SetContents, or the tile would show its new face from the start of the
    // flip.
    const QImage shown = layer->Presentation().contents;
    width = Logical(image->width);
    height = Logical(image->height);
    layer->SetFrame(QRectF(x, y, width, height));
    if (!State().noAnimation) {
        const double begin = AnimationStartTime();
        // The bounds narrow to 2 pixels and back while the left edge travels to the middle and
        // back: the tile turns about its vertical centre line, changing picture half-way.
        const QRectF full(0, 0, width, height);
        platform::Animation flip = Basic(platform::LayerProperty::Bounds, full, QRectF(0, 0, 2, height),
            begin, kFlipSeconds, platform::FillMode::Backwards);
        flip.values.push_back(full);
        flip.paced = true;
        if (withSound)
            flip.onStop = [](bool finished) {
                if (finished)
                    PlayTileSound();
            };
        const QPointF at(x, y);
        platform::Animation slide = Basic(platform::LayerProperty::Position, at, QPointF(x + width / 2.0, y),
            begin, kFlipSeconds, platform::FillMode::Backwards);
        slide.values.push_back(at);
        slide.paced = true;
        layer->AddAnimation(std::move(flip), "flip");
        layer->AddAnimation(std::move(slide), "slide");
        layer->AddAnimation(Basic(platform::LayerProperty::Contents, shown, next, begin + kRevealDelay,
                                kInstant, platform::FillMode::Backwards),
            "reveal");
    }
    layer->SetContents(next);
}

void clSprite::MoveFrom(i32 fromX, i32 fromY, i32 fromLevel, i32 toX, i32 toY, i32 toLevel, double seconds)
{
    (void)fromLevel;
    const i32 fromLayerY = FlipY(fromY);
    const i32 toLayerY = FlipY(toY);
    if (!attached)
        AttachAt(fromX, fromLayerY);
    if (!layer)
        return;
    x = toX;
    y = toLayerY;
    level = toLevel;
    if (State().noAnimation) {
        layer->SetOpacity(1);
    } else {
        // Asked before QueueMove, which stores a move under the same key. An overtaking move keeps
        // the earlier start and leaves the clock alone; a new one pushes it, so with the clock at
        // 10.0 a move of 0.2 s lets the next begin at 10.2.
        const bool wasMoving = layer->AnimationForKey(kMoveKey) != nullptr;
        QueueMove(fromX, fromLayerY, seconds, true);
        if (!wasMoving)
            AdvanceAnimationClock(seconds);
    }
    layer->SetPosition(QPointF(x, y));
    layer->SetZPosition(StackingOrder());
}

// The "animate", "show" and "raise" animations of a move to the stored position.
void clSprite::QueueMove(i32 fromX, i32 fromLayerY, double seconds, bool withDelegate)
{
    double begin = AnimationStartTime();
    platform::Animation move = Basic(platform::LayerProperty::Position, QPointF(fromX, fromLayerY),
        QPointF(x, y), begin, seconds, platform::FillMode::Backwards);
    if (withDelegate) {
        // A move that overtakes a running one keeps its start, so the tile keeps travelling
        // from where the earlier move began to the new target.
        if (const platform::Animation* running = layer->AnimationForKey(kMoveKey)) {
            move.values.front() = running->values.front();
            // The new duration counts from the old start: a move of 0.3 s overtaking one that
            // began 0.1 s ago ends 0.2 s from now.
            move.beginTime = begin = running->beginTime;
        }
        move.userLayer = layer.get();
        move.onStop = MoveDelegate(layer.get());
    }
    const platform::LayerState now = layer->Presentation();
    layer->AddAnimation(std::move(move), kMoveKey);
    // With a delegate the caller leaves the layer's own opacity alone, and MoveDelegate sets it to
    // 1 when the move stops.
    if (withDelegate) {
        layer->AddAnimation(Basic(platform::LayerProperty::Opacity, now.opacity, 1.0, begin, seconds,
                                platform::FillMode::None),
            "show");
    }
    layer->AddAnimation(Basic(platform::LayerProperty::ZPosition, now.zPosition, StackingOrder(), begin,
                            seconds, platform::FillMode::Backwards),
        kRaiseKey);
}

// Unlike MoveFrom it plays no sound, does not push the clock and does not take over the start of a
// running move.
void clSprite::MoveTo(i32 newX, i32 newY, i32 newLevel, double seconds)
{
    const i32 newLayerY = FlipY(newY);
    const bool wasAttached = attached;
    if (!attached)
        AttachAt(newX, newLayerY);
    if (!layer)
        return;
    // A sprite attached just now has no earlier place, so it starts at its target.
    const i32 fromX = wasAttached ? x : newX;
    const i32 fromLayerY = wasAttached ? y : newLayerY;
    x = newX;
    y = newLayerY;
    level = newLevel;
    if (!State().noAnimation)
        QueueMove(fromX, fromLayerY, seconds, false);
    layer->SetPosition(QPointF(x, y));
    layer->SetZPosition(StackingOrder());
    layer->SetOpacity(1);
}

// The level is kept, so the next Place or move puts the sprite back into its stacking order.
void clSprite::MoveOnTop(i32 newX, i32 newY)
{
    x = newX;
    y = FlipY(newY);
    AttachAt(x, y);
    if (layer)
        layer->SetZPosition(kDragSpriteZ);
}

void clSprite::Raise()
{
    // Adds up when called twice; the next placing or move sets the plain order again.
    if (attached && layer)
        layer->SetZPosition(layer->ZPosition() + kRaiseZ);
}

// Left alone when it is so already: a layer told anything is drawn again in the next frame.
void clSprite::SetInvisible()
{
    if (layer && layer->Opacity() != 0)
        layer->SetOpacity(0);
}

void clSprite::SetVisible()
{
    if (layer && layer->Opacity() != 1)
        layer->SetOpacity(1);
}

bool clSprite::DiffersFrom(i32 otherX, i32 otherY, i32 otherLevel) const
{
    return x != otherX || y != FlipY(otherY) || level != otherLevel;
}

void clSprite::ResetAndSetImage(clImage* image)
{
    if (!image)
        return;
    // Stops the animations of every attached sprite, not just this one's.
    StopAllAnimations();
    image->RefreshCGImage();
    SetImage(image);
}

// Forgets place and size but keeps the layer and the images; taking the layer out of its
// superlayer is left to Remove.
void clSprite::Reset()
{
    if (attached)
        Detach();
    width = height = x = y = level = 0;
    attached = false;
    previous = next = nullptr;
}

void SetSpritePixelRatio(i32 ratio)
{
    State().pixelRatio = std::max(ratio, 1);
}

i32 SpritePixelRatio()
{
    return State().pixelRatio;
}

void SetSpriteRoot(platform::Layer* root)
{
    State().root = root;
}

platform::Layer* SpriteRoot()
{
    return State().root;
}

void SetAnimatedTileSound(std::function<void()> play)
{
    State().tileSound = std::move(play);
}

void RemoveAllSprites()
{
    SpriteState& state = State();
    for (clSprite* sprite = state.first; sprite; sprite = sprite->next) {
        if (sprite->layer)
            sprite->layer->RemoveAllAnimations();
    }
    state.clock = state.latestEnd = 0;
    for (clSprite* sprite = state.first; sprite;) {
        // Read now, as the links are cleared below. The sprites belong to others and can be
        // attached again.
        clSprite* following = sprite->next;
        if (sprite->layer)
            sprite->layer->RemoveFromSuperlayer();
        sprite->attached = false;
        sprite->previous = sprite->next = nullptr;
        sprite = following;
    }
    state.first = state.last = nullptr;
}

void StopAllAnimations()
{
    for (clSprite* sprite = State().first; sprite; sprite = sprite->next) {
        if (sprite->layer)
            sprite->layer->RemoveAllAnimations();
    }
    // Back to 0, so the next animation starts now rather than after the ones just dropped.
    State().clock = State().latestEnd = 0;
}

void DisableAnimation()
{
    // A plain flag, not a count: one EnableAnimation ends any number of these calls.
    State().noAnimation = true;
}

void EnableAnimation()
{
    State().noAnimation = false;
}

bool IsAnimationDisabled()
{
    return State().noAnimation;
}

double AnimationStartTime()
{
    // Moves the clock as well: at 12.0 with media time 15.0 it becomes 15.0, but with media time
    // 11.0 it stays, and the new animation waits behind those queued.
    State().clock = std::max(State().clock, platform::MediaTime());
    return State().clock;
}

void AdvanceAnimationClock(double seconds)
{
    SpriteState& state = State();
    // Counts from the clock as it stands, so AnimationStartTime must have brought it up to now
    // first, as QueueMove does for MoveFrom.
    const double end = state.clock + seconds;
    state.latestEnd = std::max(state.latestEnd, end);
    if (!state.group)
        state.clock = end;
}

// Moves of 0.2 and 0.5 s queued together in a group begun at 10.0 both start at 10.0, and
// EndAnimationGroup sets the clock to 10.5. Groups do not nest: the first end closes them all.
void BeginAnimationGroup()
{
    SpriteState& state = State();
    state.group = true;
    state.clock = std::max(state.clock, platform::MediaTime());
    state.latestEnd = std::max(state.latestEnd, state.clock);
}

void EndAnimationGroup()
{
    SpriteState& state = State();
    state.group = false;
    state.clock = std::max(state.clock, state.latestEnd);
}

bool IsAnyMoveRunning()
{
    for (clSprite* sprite = State().first; sprite; sprite = sprite->next) {
        if (sprite->layer && sprite->layer->AnimationForKey(kMoveKey))
            return true;
    }
    return false;
}

void FinishAnimations()
{
    const double now = platform::MediaTime();
    double longest = 0;
    for (clSprite* sprite = State().first; sprite; sprite = sprite->next) {
        platform::Layer* layer = sprite->layer.get();
        const platform::Animation* move = layer ? layer->AnimationForKey(kMoveKey) : nullptr;
        if (!move)
            continue;
        // A copy, since the move is replaced under its key below; it keeps onStop, so the tile
        // still sounds at the end.
        platform::Animation hurried = *move;
        // Times are cut to a third around now: at 10.0, a move due at 10.6 for 0.3 s runs from
        // 10.2 to 10.3. One running since 9.9 for 0.3 s has its past cut as well, so it stays a
        // third of the way along and does not jump.
        hurried.beginTime = now + (move->beginTime - now) / 3;
        hurried.duration = move->duration / 3;
        longest = std::max(longest, hurried.beginTime - now + hurried.duration);
        const double begin = hurried.beginTime;
        std::optional<platform::LayerValue> raiseFrom;
        if (const platform::Animation* raise = layer->AnimationForKey(kRaiseKey);
            raise && !raise->values.empty())
            raiseFrom = raise->values.front();
        layer->AddAnimation(std::move(hurried), kMoveKey);
        if (raiseFrom) {
            layer->AddAnimation(Basic(platform::LayerProperty::ZPosition, *raiseFrom, layer->ZPosition(),
                                    begin, kInstant, platform::FillMode::Backwards),
                kRaiseKey);
        }
    }
    // With no move queued longest is 0, and the wait below is skipped.
    const double deadline = now + std::min(kFinishLimit, longest);
    // Bounded by the wall clock as well: a media clock that stands still must not hang the game.
    QElapsedTimer wall;
    wall.start();
    while (IsAnyMoveRunning() && platform::MediaTime() < deadline && wall.elapsed() < kFinishLimit * 1000)
        platform::RunFor(10, platform::WaitInput::ExcludeUser);
}

// Unlike AnimationStartTime this does not pull the clock up to now, so the result may lie in the
// past or be 0.
double AnimationClock()
{
    return State().clock;
}

double LatestAnimationEnd()
{
    return State().latestEnd;
}

clSprite* FirstSprite()
{
    return State().first;
}
