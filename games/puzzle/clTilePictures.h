// The pictures a puzzle's tiles show, composed by the tile view once per look (face or back,
// turn, tint, shade, mark) and shared by every tile of that look. A Wall group is of one face:
// marking it, bringing it back with an undo or dealing the wall composes one picture per face
// and tint rather than one per tile, and the field's layers share that one picture in memory.
// A picture is composed again when a picture it is made of changes (a new tile set, a resize,
// a new tint).
#pragma once

#include "games/puzzle/clTileLook.h"

#include <map>
#include <memory>

class clImage;
class clTileView;

class clTilePictures {
public:
    // The picture the view composes for the tile's look; null for a tile off the field or
    // without tile pictures. It stays valid until the look is composed again or Forget.
    clImage* Picture(clTileView& view, const clTilePiece& tile);
    // As the view's ShowTile: the tile put on the field at its place at once.
    void Show(clTileView& view, clTilePiece& tile);
    // As the view's ShowFace and InvertTile: the tile fades to the picture of its look, its mark
    // included (at once when the player turned animations off).
    void Fade(clTileView& view, clTilePiece& tile);
    // Every picture composed afresh when next asked for.
    void Forget() { fComposed.clear(); }
    u32 Count() const { return u32(fComposed.size()); }

private:
    // What a composed picture was made of: the tile picture and the overlays, each by the
    // identity of its converted picture, which a redrawn or reloaded picture does not keep.
    struct Sources {
        const clImage* picture = nullptr;
        i64 pictureKey = 0;
        i64 highlightKey = 0;
        i64 shadeKey = 0;
        bool operator==(const Sources&) const = default;
    };
    struct Composed {
        // The record the view composes into: its sprite owns the picture.
        std::unique_ptr<clTilePiece> scratch;
        Sources sources;
        clImage* picture = nullptr;
    };

    static Sources SourcesOf(clTileView& view, clTilePiece& scratch);

    std::map<clTileLook, Composed> fComposed;
};
