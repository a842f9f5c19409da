/*
 * Turns the number of tiles removed of each face into a picture and keeps it in a floating window.
 * PlanDiscards works out what goes where without touching an image, and DrawDiscards carries that
 * list out in order on a canvas. The window class stores the counts through SetCounts, which also
 * opens it, and repaints through Redraw. There SizeCanvas must come before DrawPicture, which
 * reads the tile size and arrangement it stored.
 */
#include "games/matching/clDiscard.h"

#include "framework/clDisplay.h"
#include "framework/clGame.h"
#include "framework/clTileSetList.h"
#include "shell/clSettings.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr u32 kBackground = 0x404040;
constexpr u32 kMaxStack = 4;

// A position in tile widths and heights, not pixels, so one arrangement serves tiles of any size.
struct Cell {
    double x;
    double y;
};

// Nine faces to a row, with rows 1.25 tile heights apart: face 20 is in column 2 of row 2, at x
// 2.5 and y 3.0.
Cell SuitCell(u32 face)
{
    return { double(face % 9) + 0.5, 0.5 + 1.25 * double(face / 9) };
}

// Dragons and winds on the fourth row, flowers and seasons on the fifth (type 3: beside them).
Cell HonourCell(u32 face, u32 type)
{
    static const double dragons[3][3] = { { 1.0, 2.0, 3.0 }, { 1.5, 2.5, 3.5 }, { 0.5, 1.5, 2.5 } };
    static const double firstWind[3] = { 5.5, 4.5, 3.5 };
    // Clamping keeps the table index within 0 to 2 even for a type outside 1 to 3.
    const u32 t = std::clamp<u32>(type, 1, 3) - 1;
    if (face < kFirstWind)
        return { dragons[t][face - kFirstDragon], 4.25 };
    if (face < kFirstFlower)
        return { firstWind[t] + double(face - kFirstWind), 4.25 };
    // In type 3 all four flowers share one cell and all four seasons the next, which is why
    // PlanDiscards stacks them as groups.
    if (t == 2)
        return { face < kFirstSeason ? 7.5 : 8.5, 4.25 };
    return { face < kFirstSeason ? 0.5 + double(face - kFirstFlower) : 5.5 + double(face - kFirstSeason),
        5.5 };
}

Cell FaceCell(u32 face, u32 type)
{
    return face < kFirstDragon ? SuitCell(face) : HonourCell(face, type);
}

// Only type 1 has distinct marks; the others use symbol 0 everywhere. Suit faces repeat 1 to 9, so
// face 20 gets symbol 3.
u32 MarkSymbol(u32 face, u32 type)
{
    if (type != 1)
        return 0;
    if (face < kFirstDragon)
        return face % 9 + 1;
    // Our symbol file draws the winds in face order (east, south, west, north) and the dragons as
    // red 17, white 18, green 19.
    static const u32 honours[7] = { 17, 19, 18, 10, 11, 12, 13 };
    return face < kFirstFlower ? honours[face - kFirstDragon] : 0;
}

// Keeps a reference to the geometry, so it must not outlive the call that made it.
struct Planner {
    const clDiscardGeometry& g;
    std::vector<clDiscardDraw> draws;

    void Add(clDiscardDraw::Kind kind, u32 index, Cell cell, u32 edges)
    {
        // Fractions of a pixel are cut off: a width of 45 at x 2.5 gives 112. The raise by edges
        // is left to DrawDiscards.
        draws.push_back({ kind, index, i32(g.w * cell.x), i32(g.h * cell.y), edges });
    }
    void Badge(u32 count, Cell cell, u32 edges)
    {
        if (BadgeFile(count))
            Add(clDiscardDraw::kBadge, count, cell, edges);
    }
};

} // namespace

const char* BadgeFile(u32 count)
{
    static const char* const files[] = { "badge02.png", "badge04.png", "badge06.png", "badge08.png",
        "badge10.png", "badge12.png", "badge14.png", "badge16.png" };
    if (count < 2 || count > 16 || count % 2 != 0)
        return nullptr;
    return files[count / 2 - 1];
}

// The height is the lowest row plus one tile and a half-tile margin: 4.25 + 1 + 0.5 = 5.75, or
// 23/4, for type 3, and 5.5 + 1 + 0.5 = 7 for the others.
void DiscardCanvasSize(const clDiscardGeometry& geometry, i32* width, i32* height)
{
    *width = 10 * geometry.w;
    *height = geometry.type == 3 ? 23 * geometry.h / 4 : 7 * geometry.h;
}

std::vector<clDiscardDraw> PlanDiscards(
    const std::array<u32, kFaceCount>& counts, const clDiscardGeometry& geometry)
{
    Planner plan { geometry, {} };
    const u32 type = geometry.type;
    const u32 marked = type == 3 ? kFirstFlower + 2 : kFaceCount;
    for (u32 face = 0; face < marked; ++face) {
        // Type 3 marks its two stacks where the first flower and the first season would stand.
        const u32 at = type == 3 && face == kFirstFlower + 1 ? kFirstSeason : face;
        plan.Add(clDiscardDraw::kMark, MarkSymbol(at, type), FaceCell(at, type), 0);
    }
    // Goes layer by layer, not face by face, so a raised copy is drawn after the lower copies of
    // its neighbours. Three copies are raised by 1, 2 and 3 edges; marks lie at 0.
    for (u32 k = 0; k < kMaxStack; ++k) {
        for (u32 face = 0; face < kFirstFlower; ++face) {
            if (counts[face] > k)
                plan.Add(clDiscardDraw::kTile, face, FaceCell(face, type), k + 1);
        }
    }
    // Each flower or season present adds one tile to its group's stack, drawn with the group's
    // first face. Counts 1, 0, 2, 1 give three tiles.
    if (type == 3) {
        for (u32 first : { kFirstFlower, kFirstSeason }) {
            u32 stacked = 0;
            for (u32 face = first; face < first + 4; ++face) {
                if (counts[face] > 0)
                    plan.Add(clDiscardDraw::kTile, first, FaceCell(first, type), ++stacked);
            }
        }
    } else {
        for (u32 face = kFirstFlower; face < kFaceCount; ++face) {
            if (counts[face] > 0)
                plan.Add(clDiscardDraw::kTile, face, FaceCell(face, type), 1);
        }
    }
    // Badges come after all tiles so that no tile covers them.
    for (u32 face = 0; face < kFirstFlower; ++face) {
        if (counts[face] > kMaxStack)
            plan.Badge(counts[face], FaceCell(face, type), kMaxStack);
    }
    if (type == 3) {
        for (u32 first : { kFirstFlower, kFirstSeason }) {
            // The badge shows the copies of the whole group: 2 of each makes 8, above a stack of
            // four.
            const u32 sum = counts[first] + counts[first + 1] + counts[first + 2] + counts[first + 3];
            if (sum > kMaxStack)
                plan.Badge(sum, FaceCell(first, type), kMaxStack);
        }
    } else {
        for (u32 face = kFirstFlower; face < kFaceCount; ++face) {
            if (counts[face] > 1)
                plan.Badge(counts[face], FaceCell(face, type), 1);
        }
    }
    return plan.draws;
}

clDiscard::~clDiscard()
{
    Close();
}

// A null pointer keeps the old counts but still opens the window if it is not up yet.
void clDiscard::SetCounts(const u32 newCounts[kFaceCount])
{
    if (newCounts)
        std::copy(newCounts, newCounts + kFaceCount, counts.begin());
    if (controller)
        return;
    fController = std::make_shared<KWBDiscardsDialog>();
    if (!Load(fController, "DiscardsDialog")) {
        fController.reset();
        return;
    }
    // Changing window flags hides a Qt widget that is already shown, so this is done before
    // DoModal.
    if (QWidget* shown = GetWindow())
        shown->setWindowFlag(Qt::Tool);
    // The picture goes up before the window does: it opens showing the discards, not blank.
    Redraw();
    DoModal();
}

clDiscardGeometry clDiscard::Geometry() const
{
    const clTileMetrics t = gDisplay.Tiles();
    clDiscardGeometry g { t.width, t.height, t.dx, t.dy, 1 };
    if (gSettings.abstractTiles) {
        if (const clTileSetInfo* abstract = gSettings.GetAbstractTileSet())
            g.type = std::clamp<u32>(abstract->type, 1, 3);
    }
    return g;
}

// Stores the measurements for DrawPicture as well as sizing the canvas. An existing canvas of the
// right size is kept, and a zero or negative size is refused before an image is made.
bool clDiscard::SizeCanvas()
{
    const clDiscardGeometry g = Geometry();
    tileWidth = u32(std::max(g.w, 0));
    tileHeight = u32(std::max(g.h, 0));
    layoutType = g.type;
    i32 width = 0, height = 0;
    DiscardCanvasSize(g, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    if (canvas.width != width || canvas.height != height) {
        if (!canvas.CreateImage(width, height))
            return false;
        canvas.Fill(kBackground);
    }
    return true;
}

void DrawDiscards(clImage& canvas, const std::array<u32, kFaceCount>& counts, const clDiscardGeometry& g,
    const clDiscardPictures& pictures)
{
    canvas.Fill(kBackground);
    // Lives for one picture: a count shared by several faces is loaded once.
    std::map<u32, clImage> badges;
    for (const clDiscardDraw& draw : PlanDiscards(counts, g)) {
        if (draw.kind == clDiscardDraw::kMark) {
            canvas.DrawBlend(pictures.symbol ? pictures.symbol(draw.index) : nullptr, draw.x, draw.y);
        } else if (draw.kind == clDiscardDraw::kTile) {
            const i32 edges = i32(draw.edges);
            canvas.DrawBlend(pictures.face ? pictures.face(draw.index) : nullptr, draw.x - g.dx * edges,
                draw.y - g.dy * edges);
        } else {
            // A badge that does not load is left out.
            clImage& badge = badges[draw.index];
            if (badge.width == 0 && !badge.LoadPNG(BadgeFile(draw.index)))
                continue;
            const i32 edges = i32(std::min<u32>(draw.edges, kMaxStack));
            // Centres the badge on the top tile of its stack: a badge 24 wide on a tile 60 wide
            // starts 18 pixels in, before the edge offset is taken off.
            canvas.DrawBlend(&badge, (g.w - badge.width) / 2 + draw.x - g.dx * edges,
                (g.h - badge.height) / 2 + draw.y - g.dy * edges);
        }
    }
}

void clDiscard::DrawPicture()
{
    const clTileMetrics t = gDisplay.Tiles();
    const clDiscardGeometry g { i32(tileWidth), i32(tileHeight), t.dx, t.dy, layoutType };
    clDiscardPictures pictures;
    pictures.face = [](u32 face) { return gDisplay.TilePicture(clTilePicture::Face, face); };
    pictures.symbol = [](u32 symbol) { return gDisplay.SymbolPicture(symbol); };
    DrawDiscards(canvas, counts, g, pictures);
}

void clDiscard::Redraw()
{
    // Static, so one flag covers all instances. It is cleared whether or not the canvas could be
    // sized; otherwise no later call would draw.
    static bool running = false;
    if (running || !controller)
        return;
    running = true;
    if (SizeCanvas()) {
        SetContentSize(canvas.width, canvas.height);
        DrawPicture();
        canvas.RefreshCGImage();
        image.SetImage(canvas);
    }
    running = false;
}

void clDiscard::OnInit()
{
    clUtility::OnInit();
    image.Initialize(fController->image());
}

// The request goes to the current game's ShowDiscards, and the answer is false with or without a
// game.
bool clDiscard::OnCancel()
{
    if (gCurrentGame)
        gCurrentGame->ShowDiscards();
    return false;
}
