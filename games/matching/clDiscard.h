// The discards window of the matching game: every tile taken off so far, sorted by face into a
// fixed grid, the copies of a face stacked on one another and counted by a badge beyond four.
#pragma once

#include "framework/clTilePiece.h"
#include "library/core/clImage.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class KWBDiscardsDialog : public KWBDialog {
public:
    QWidget* image() const { return Outlet<QWidget>("image"); }
};

// Tile size, edge offset and arrangement (1, 2 or 3: how honours and flowers are laid out) of a
// discards picture.
struct clDiscardGeometry {
    i32 w = 0;
    i32 h = 0;
    i32 dx = 0;
    i32 dy = 0;
    u32 type = 1;
};

// One picture of the discards: a marker symbol, a tile face or the badge of a count, at the pixel
// position of its cell and raised by `edges` edge offsets.
struct clDiscardDraw {
    enum Kind { kMark, kTile, kBadge };
    Kind kind;
    u32 index; // symbol, face or count
    i32 x;
    i32 y;
    u32 edges;
    bool operator==(const clDiscardDraw&) const = default;
};

void DiscardCanvasSize(const clDiscardGeometry& geometry, i32* width, i32* height);
// Everything drawn for these counts, in drawing order.
std::vector<clDiscardDraw> PlanDiscards(
    const std::array<u32, kFaceCount>& counts, const clDiscardGeometry& geometry);
// Where the pictures come from: the play field's tile set and symbol sheet.
struct clDiscardPictures {
    std::function<const clImage*(u32 face)> face;
    std::function<const clImage*(u32 symbol)> symbol;
};
// Fills the canvas and draws the plan on it; badges are read from the working folder.
void DrawDiscards(clImage& canvas, const std::array<u32, kFaceCount>& counts,
    const clDiscardGeometry& geometry, const clDiscardPictures& pictures);
// "badge06.png" for 6; null for counts without a badge (odd ones, and outside 2 to 16).
const char* BadgeFile(u32 count);

class clDiscard : public clUtility {
public:
    ~clDiscard() override;

    // Copies the counts; opens the floating window the first time. The picture follows at Redraw.
    void SetCounts(const u32 newCounts[kFaceCount]);
    // Sizes the canvas to the play field's tiles and draws the picture; a call made while one runs
    // returns at once.
    void Redraw();

    void OnInit() override;
    bool OnCancel() override;

    clButton image;
    clImage canvas;
    u32 tileWidth = 0;
    u32 tileHeight = 0;
    u32 layoutType = 1;
    std::array<u32, kFaceCount> counts {};

private:
    clDiscardGeometry Geometry() const;
    bool SizeCanvas();
    void DrawPicture();

    std::shared_ptr<KWBDiscardsDialog> fController;
};
