/*
 * Keeps one composed picture per look and hands it to the tiles that share it. Picture is the way
 * in for both Show and Fade: it finds the look's entry, asks the view what the picture would now
 * be made of, and composes again when that differs from what was recorded. Composing works on a
 * scratch record held by the entry, so the board's own tiles are never composed into.
 */
#include "games/puzzle/clTilePictures.h"

#include "framework/clAnimationsOff.h"
#include "framework/clDisplay.h"
#include "framework/clTileView.h"
#include "library/core/clImage.h"

#include <QImage>

#include <optional>

namespace {

i64 KeyOf(clImage* image)
{
    // QImage gives altered contents a new cache key, so a picture redrawn behind the same pointer
    // is still noticed. 0 stands for no picture.
    const QImage* converted = image ? image->GetCGImage() : nullptr;
    return converted ? converted->cacheKey() : 0;
}

} // namespace

clTilePictures::Sources clTilePictures::SourcesOf(clTileView& view, clTilePiece& scratch)
{
    i32 x = 0, y = 0, level = 0;
    Sources sources;
    clImage* picture = view.TileImage(scratch, &x, &y, &level);
    sources.picture = picture;
    sources.pictureKey = KeyOf(picture);
    if (scratch.highlight)
        sources.highlightKey = KeyOf(gDisplay.HighlightImage(scratch.highlight));
    if (scratch.shade)
        sources.shadeKey = KeyOf(gDisplay.ShadeImage(scratch.shade));
    return sources;
}

clImage* clTilePictures::Picture(clTileView& view, const clTilePiece& tile)
{
    if (!tile.shown)
        return nullptr;
    const clTileLook look = clTileLook::Of(tile);
    Composed& composed = fComposed[look];
    if (!composed.scratch) {
        composed.scratch = std::make_unique<clTilePiece>();
        composed.scratch->present = composed.scratch->shown = true;
        look.ApplyTo(*composed.scratch);
    }
    const Sources now = SourcesOf(view, *composed.scratch);
    if (!now.picture) {
        // The recorded sources stay as they were, so the null picture is what forces a fresh
        // composition once the view has a tile picture again.
        composed.picture = nullptr;
        return nullptr;
    }
    if (!composed.picture || composed.sources != now) {
        i32 x = 0, y = 0, level = 0;
        composed.picture = view.ComposeTile(*composed.scratch, &x, &y, &level);
        composed.sources = now;
    }
    return composed.picture;
}

void clTilePictures::Show(clTileView& view, clTilePiece& tile)
{
    if (tile.shown)
        tile.sprite.Remove();
    // Set before Picture is asked, which returns null for a tile that is not shown.
    tile.shown = true;
    if (clImage* picture = Picture(view, tile))
        tile.sprite.SetImage(picture);
    i32 x = 0, y = 0, level = 0;
    view.TilePosition(tile, &x, &y, &level);
    tile.sprite.Place(x, y, level, false);
}

void clTilePictures::Fade(clTileView& view, clTilePiece& tile)
{
    // The guard sits outside the if so that it lives until the fade below has been started.
    std::optional<clAnimationsOff> off;
    if (!gDisplay.Settings().animation)
        off.emplace();
    tile.sprite.Fade(Picture(view, tile));
}
