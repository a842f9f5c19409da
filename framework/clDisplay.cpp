#include "framework/clDisplay.h"

#include "framework/clSprite.h"
#include "platform/Animation.h"

#include <QGraphicsView>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

clDisplay gDisplay;

namespace {

constexpr u32 kDefaultFaceWidth = 72;
constexpr u32 kDefaultFaceHeight = 96;
constexpr u32 kFallbackColour = 0x00FF00;
const char* const kFallbackTiles = "vozk.tiles";

struct Candidate {
    u32 width;
    u32 height;
};
constexpr Candidate kCandidates[] = { { 72, 96 }, { 54, 72 }, { 45, 60 }, { 36, 48 }, { 27, 36 } };

// The field's 16-bit sizes saturate instead of wrapping round to a small or negative size.
i32 Clamp16(u64 value)
{
    return i32(std::min<u64>(value, 32767));
}

// The edge, in points, of a set loaded at face size w x h on a screen of that pixel ratio, as
// LoadTileSet loads it: a chunk of exactly ratio times the size, else one of exactly the size,
// else the largest, rescaled with its edge kept.
clTileChunkSize EdgeAt(const std::vector<clTileChunkSize>& chunks, u32 w, u32 h, u32 ratio)
{
    const auto exact = [&](u32 r) {
        return std::find_if(chunks.begin(), chunks.end(), [&](const clTileChunkSize& c) {
            return u32(c.width) == w * r && u32(c.height) == h * r;
        });
    };
    clTileChunkSize edge;
    if (auto dense = exact(ratio); ratio > 1 && dense != chunks.end()) {
        edge.dx = dense->dx / i32(ratio);
        edge.dy = dense->dy / i32(ratio);
    } else if (auto plain = exact(1); plain != chunks.end()) {
        edge = *plain;
    } else {
        u64 largest = 0;
        for (const clTileChunkSize& c : chunks) {
            if (c.width <= 0 || c.height <= 0)
                break;
            if (u64(c.width) * u64(c.height) > largest) {
                largest = u64(c.width) * u64(c.height);
                edge = c;
            }
        }
    }
    edge.dx = std::max(edge.dx, 0);
    edge.dy = std::max(edge.dy, 0);
    return edge;
}

} // namespace

clDisplay::clDisplay() = default;

clDisplay::~clDisplay()
{
    if (SpriteRoot() == fRoot.get())
        SetSpriteRoot(nullptr);
    if (fView)
        fView->setScene(nullptr);
    // Layers go before the scene, which hands their items back as it dies.
    fRoot.reset();
    fHost.reset();
    fScene.reset();
}

clDisplaySettings clDisplay::Settings() const
{
    return fHooks.settings ? fHooks.settings() : clDisplaySettings();
}

bool clDisplay::CurrentEntry(std::vector<clTileChunkSize>* chunks) const
{
    chunks->clear();
    return fHooks.currentEntry && fHooks.currentEntry(chunks);
}

bool clDisplay::ContentSize(i32* w, i32* h) const
{
    *w = *h = 0;
    return fHooks.scrollContentSize && fHooks.scrollContentSize(w, h);
}

// The loaded pictures hold pixel-ratio times the pixels of the sizes here, in points.
clTileMetrics clDisplay::Tiles() const
{
    clTileMetrics t = fHooks.loadedTiles ? fHooks.loadedTiles() : clTileMetrics();
    const i32 r = i32(fLoadedRatio);
    t.width /= r;
    t.height /= r;
    t.dx /= r;
    t.dy /= r;
    return t;
}

void clDisplay::SetPixelRatio(double ratio)
{
    const u32 wanted = u32(std::clamp<long>(std::lround(ratio), 1, 4));
    if (wanted == fScreenRatio)
        return;
    fScreenRatio = wanted;
    ReloadTiles();
}

clImage* clDisplay::TilePicture(clTilePicture kind, u32 face) const
{
    return fHooks.tilePicture ? fHooks.tilePicture(kind, face) : nullptr;
}

clImage* clDisplay::SymbolPicture(u32 symbol) const
{
    return fHooks.symbolPicture ? fHooks.symbolPicture(symbol) : nullptr;
}

void clDisplay::WindowContentSize(i32* w, i32* h) const
{
    *w = *h = 0;
    if (fHooks.windowContentSize && !fHooks.windowContentSize(w, h))
        *w = *h = 0;
}

bool clDisplay::Initialize()
{
    if (fHooks.setMinimumWindowSize)
        fHooks.setMinimumWindowSize(688, 432);
    i32 w = 0, h = 0;
    if (fHooks.windowContentSize)
        fHooks.windowContentSize(&w, &h);
    fViewWidth = u32(std::max(w, 0));
    fViewHeight = u32(std::max(h, 0));
    // A saved frame wins where it is larger: the window opens at it after start-up.
    i32 savedW = 0, savedH = 0;
    if (fHooks.savedWindowSize && fHooks.savedWindowSize(&savedW, &savedH)) {
        fViewWidth = std::max(fViewWidth, u32(std::max(savedW, 0)));
        fViewHeight = std::max(fViewHeight, u32(std::max(savedH, 0)));
    }
    fRoot = std::make_unique<platform::Layer>();
    if (!fRoot)
        throw std::runtime_error("[CALayer layer]");
    try {
        fRoot->SetBottomUp(true);
        fRoot->SetFrame(QRectF(0, 0, fViewWidth, fViewHeight));
        fRoot->SetZPosition(-1);
        fRoot->SetContentsGravity(platform::ContentsGravity::ResizeAspectFill);
        SetSpriteRoot(fRoot.get());
        fCanvas = std::make_unique<clImage>();
        fCanvas->opaque = true;
        if (fViewWidth && fViewHeight && !fCanvas->CreateImage(i32(fViewWidth), i32(fViewHeight)))
            throw std::runtime_error("clImage::CreateImage");
        fPicture = std::make_unique<clImage>();
        fLayerSize = clSize(Clamp16(fViewWidth), Clamp16(fViewHeight));
        PaintBackground();
        ReloadTiles();
    } catch (...) {
        fPicture.reset();
        fCanvas.reset();
        SetSpriteRoot(nullptr);
        fRoot.reset();
        throw;
    }
    return true;
}

void clDisplay::AttachView(QGraphicsView* view)
{
    fView = view;
    if (!fView)
        return;
    if (!fScene)
        fScene = std::make_unique<platform::LayerScene>();
    fScene->ShowIn(fView, Qt::black);
    fView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The tiles are pixel pictures: drawn at whole pixels they stay sharp at any device ratio.
    fView->setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The scene paints every exposed pixel (the field's layers, black beyond the field): the
    // viewport's own fill under it would only be painted over.
    fView->viewport()->setAutoFillBackground(false);
    fView->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    SetPixelRatio(fView->devicePixelRatioF());
}

void clDisplay::AttachLayers()
{
    if (!fRoot)
        return;
    if (!fScene)
        fScene = std::make_unique<platform::LayerScene>();
    if (!fHost) {
        fHost = std::make_unique<platform::Layer>();
        fScene->AddRootLayer(fHost.get());
    }
    const QRectF field(0, 0, fLayerSize.width, fLayerSize.height);
    fHost->SetFrame(field);
    fHost->SetBackgroundColor(Qt::black);
    fScene->setSceneRect(field);
    if (fView) {
        fView->setScene(fScene.get());
        fView->verticalScrollBar()->setValue(0);
    }
    fRoot->SetFrame(field);
    if (fRoot->Superlayer() != fHost.get())
        fHost->AddSublayer(fRoot.get());
}

void clDisplay::PaintBackground()
{
    const clDisplaySettings s = Settings();
    if (!fCanvas || !fPicture || s.gameListCurrent || !fCanvas->pixels)
        return;
    fCanvas->ReleaseCGImage();
    if (s.currentKind == 0)
        PaintFrom(s.savedKind, s.savedColor, false);
    else
        PaintFrom(s.currentKind, s.currentColor, true);
}

// Paints by one background kind; current says whether the values are the ones in force or
// the player's saved ones (only the former may fall back to the saved picture).
bool clDisplay::PaintFrom(i64 kind, u32 colour, bool current)
{
    const clDisplaySettings s = Settings();
    if (kind == 1) {
        fCanvas->Fill(0xFF000000 | colour);
        return true;
    }
    if (kind == 2) {
        fCanvas->FillGradient(0xFF000000 | colour, fCanvas->height);
        return true;
    }
    const bool stretch = kind == 3;
    if (current) {
        if (LoadPicture(s.currentImage.c_str()) || std::strcmp(fPicturePath, s.savedImage.c_str()) == 0
            || LoadPicture(s.savedImage.c_str())) {
            PaintPicture(stretch);
            return true;
        }
    } else if (LoadPicture(s.savedImage.c_str())) {
        PaintPicture(stretch);
        return true;
    }
    FillFallback(current);
    return false;
}

bool clDisplay::LoadPicture(const char* file)
{
    if (!file || !*file)
        return false;
    if (std::strcmp(fPicturePath, file) == 0 && fPicture->pixels)
        return true;
    clImage loaded;
    if (!loaded.LoadFile(file) || !loaded.pixels)
        return false;
    loaded.SetAlpha(255);
    *fPicture = std::move(loaded);
    std::snprintf(fPicturePath, sizeof fPicturePath, "%s", file);
    return true;
}

void clDisplay::PaintPicture(bool stretch)
{
    if (stretch)
        fCanvas->DrawScaled(fPicture.get(), fCanvas->width, fCanvas->height);
    else
        fCanvas->DrawTiled(fPicture.get(), fCanvas->width, fCanvas->height);
}

void clDisplay::FillFallback(bool current)
{
    if (fHooks.setBackground)
        fHooks.setBackground(current, 1, kFallbackColour);
    fCanvas->Fill(0xFF000000 | kFallbackColour);
}

void clDisplay::ReloadOrFallBack(bool keepLoaded)
{
    if (LoadTileSet(keepLoaded))
        return;
    if (fHooks.setTilesFile)
        fHooks.setTilesFile(kFallbackTiles);
    LoadTileSet();
}

void clDisplay::ReloadTiles(bool keepLoaded)
{
    if (!fHooks.loadTiles)
        return;
    if (fIndexMode)
        fExplicitMode = false;
    else if (fExplicitMode && (fExplicitWidth == 0 || fExplicitHeight == 0))
        return;
    ReloadOrFallBack(keepLoaded);
}

void clDisplay::ResetTileSize()
{
    if (!fHooks.loadTiles)
        return;
    fIndexMode = fExplicitMode = false;
    ReloadOrFallBack();
}

void clDisplay::SetTileIndex(u32 index)
{
    if (!fHooks.loadTiles)
        return;
    fIndexMode = true;
    fTileIndex = index;
    fExplicitMode = false;
    ReloadOrFallBack();
}

void clDisplay::SetExplicitTileSize(u32 w, u32 h)
{
    if (!fHooks.loadTiles || w == 0 || h == 0)
        return;
    fExplicitMode = true;
    fExplicitWidth = w;
    fExplicitHeight = h;
    fIndexMode = false;
    ReloadOrFallBack();
}

void clDisplay::ChooseTileSize(u32* w, u32* h)
{
    std::vector<clTileChunkSize> chunks;
    if (!CurrentEntry(&chunks))
        return;
    if (fExplicitMode) {
        if (fExplicitWidth && fExplicitHeight) {
            *w = fExplicitWidth;
            *h = fExplicitHeight;
            return;
        }
        fExplicitMode = false;
    }
    if (fIndexMode) {
        if (fTileIndex < chunks.size() && chunks[fTileIndex].width > 0 && chunks[fTileIndex].height > 0) {
            *w = u32(chunks[fTileIndex].width);
            *h = u32(chunks[fTileIndex].height);
            return;
        }
        fIndexMode = false;
    }
    const clDisplaySettings s = Settings();
    const u32 minW = s.minTileWidth, maxW = s.maxTileWidth, minH = s.minTileHeight, maxH = s.maxTileHeight;
    if (maxW && maxH) {
        if (minW == maxW && minH == maxH) {
            *w = maxW;
            *h = maxH;
            return;
        }
        if (maxW <= minW || maxH <= minH)
            return;
    }
    i32 contentW = 0, contentH = 0;
    const bool window = ContentSize(&contentW, &contentH);
    for (const Candidate& c : kCandidates) {
        const bool allowed = c.width >= minW && c.height >= minH && (maxW == 0 || c.width <= maxW)
            && (maxH == 0 || c.height <= maxH);
        if (!allowed || !window)
            continue;
        // The board as it is drawn at that size: the edges are those of the chunk it is loaded
        // from, which a set may make wider than a ninth of the face. A sprite lands one pixel
        // below the point it is placed at (the field counts up from its bottom edge less one),
        // so the view is to be larger than the board.
        const clTileChunkSize edge = EdgeAt(chunks, c.width, c.height, fScreenRatio);
        const u64 needW = u64(fColumns) * c.width + u64(fLevels) * u64(edge.dx);
        const u64 needH = u64(fRows) * c.height + u64(fLevels) * u64(edge.dy);
        if (u64(std::max(contentW, 0)) > needW && u64(std::max(contentH, 0)) > needH) {
            *w = c.width;
            *h = c.height;
            return;
        }
    }
    *w = 27;
    *h = 36;
}

bool clDisplay::ChooseTileChunk(u32* index, u32* w, u32* h)
{
    *index = 0;
    std::vector<clTileChunkSize> chunks;
    if (!CurrentEntry(&chunks))
        return true;
    // On a dense screen the chunk's face size is wanted in points: found or rescaled below.
    if (fIndexMode && fTileIndex < chunks.size() && fTryRatio == 1) {
        *index = fTileIndex;
        return true;
    }
    *w = kDefaultFaceWidth;
    *h = kDefaultFaceHeight;
    ChooseTileSize(w, h);
    u64 largest = 0;
    for (u32 i = 0; i < chunks.size(); ++i) {
        const clTileChunkSize& c = chunks[i];
        if (c.width <= 0 || c.height <= 0)
            return false;
        if (u32(c.width) == *w * fTryRatio && u32(c.height) == *h * fTryRatio) {
            *index = i;
            return true;
        }
        const u64 area = u64(c.width) * u64(c.height);
        if (area > largest) {
            largest = area;
            *index = i;
        }
    }
    return false;
}

bool clDisplay::LoadTileSet(bool keepLoaded)
{
    std::vector<clTileChunkSize> chunks;
    if (!fHooks.loadTiles || !CurrentEntry(&chunks))
        return false;
    // A dense screen takes a chunk of exactly ratio times the face size; rescaling would keep the
    // file's edge in pixels and flatten the tiles, so without one the set is loaded as for a
    // plain screen and drawn pixel for pixel enlarged.
    u32 index = 0, w = kDefaultFaceWidth, h = kDefaultFaceHeight;
    fTryRatio = fScreenRatio;
    bool exact = ChooseTileChunk(&index, &w, &h);
    if (fTryRatio > 1 && !exact) {
        fTryRatio = 1;
        index = 0;
        w = kDefaultFaceWidth;
        h = kDefaultFaceHeight;
        exact = ChooseTileChunk(&index, &w, &h);
    }
    const u32 ratio = fTryRatio;
    fTryRatio = 1;
    const LoadedChoice choice { Settings().tiles, index, w * ratio, h * ratio, exact };
    const bool same = keepLoaded && fLoaded && *fLoaded == choice && Tiles().width > 0;
    if (!same) {
        fLoaded.reset();
        ++fLoadCount;
        if (!fHooks.loadTiles(choice.file.c_str(), index, choice.width, choice.height, exact))
            return false;
        fLoaded = choice;
    }
    fLoadedRatio = ratio;
    SetSpritePixelRatio(i32(ratio));
    const clTileMetrics t = Tiles();
    if (t.width <= 0 || t.height <= 0)
        return false;
    if (fColumns == 0)
        fColumns = fViewWidth / u32(t.width);
    if (fRows == 0)
        fRows = fViewHeight / u32(t.height);
    BuildShadeImages();
    BuildHighlightImages();
    const u64 needW = u64(fColumns) * u64(t.width) + u64(fLevels) * u64(std::max(t.dx, 0));
    const u64 needH = u64(fRows) * u64(t.height) + u64(fLevels) * u64(std::max(t.dy, 0));
    if (needW != fViewWidth || needH != fViewHeight)
        SetFieldSize(u32(std::min<u64>(std::max<u64>(needW, fViewWidth), UINT32_MAX)),
            u32(std::min<u64>(std::max<u64>(needH, fViewHeight), UINT32_MAX)));
    return true;
}

void clDisplay::GetFieldSize(u32* w, u32* h) const
{
    *w = std::max(fViewWidth, 320u);
    *h = std::max(fViewHeight, 200u);
    std::vector<clTileChunkSize> chunks;
    if (fColumns == 0 || fRows == 0 || !CurrentEntry(&chunks))
        return;
    u32 tw = 0, th = 0;
    const clDisplaySettings s = Settings();
    if (fExplicitMode) {
        tw = fExplicitWidth;
        th = fExplicitHeight;
    } else if (fIndexMode) {
        if (fTileIndex >= chunks.size() || chunks[fTileIndex].width <= 0 || chunks[fTileIndex].height <= 0)
            return;
        tw = u32(chunks[fTileIndex].width);
        th = u32(chunks[fTileIndex].height);
    } else {
        tw = std::max(27u, s.minTileWidth);
        th = std::max(36u, s.minTileHeight);
    }
    const u64 ex = chunks.empty() ? 2 : u64(std::max(chunks[0].dx, 0));
    const u64 ey = chunks.empty() ? 2 : u64(std::max(chunks[0].dy, 0));
    const u64 needW = u64(fColumns) * tw + u64(fLevels) * ex;
    const u64 needH = u64(fRows) * th + u64(fLevels) * ey;
    *w = u32(std::min<u64>(std::max<u64>(*w, needW), UINT32_MAX));
    *h = u32(std::min<u64>(std::max<u64>(*h, needH), UINT32_MAX));
    if (s.forceVirtual) {
        *w = std::max(*w, s.virtualWidth);
        *h = std::max(*h, s.virtualHeight);
    }
}

bool clDisplay::SetFieldSize(u32 w, u32 h)
{
    if (w == 0 || h == 0)
        return false;
    fLayerSize = clSize(Clamp16(w), Clamp16(h));
    const QRectF field(0, 0, fLayerSize.width, fLayerSize.height);
    if (fRoot)
        fRoot->SetFrame(field);
    if (fHost)
        fHost->SetFrame(field);
    if (fScene)
        fScene->setSceneRect(field);
    if (fView) {
        // Off and on again, so that the scroll view takes the new document size at once.
        fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        fView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    return true;
}

// Reloads the set when the automatic face size no longer matches the loaded one. (Comparing
// with the face size, not the face plus edge, spares a reload on every resize.)
void clDisplay::ReloadTest()
{
    const clTileMetrics t = Tiles();
    if (t.width <= 0)
        return;
    u32 w = kDefaultFaceWidth, h = kDefaultFaceHeight;
    ChooseTileSize(&w, &h);
    if (w != u32(t.width) || h != u32(t.height))
        LoadTileSet();
}

// The canvas keeps its pixel block while the block holds the new size (a window made smaller
// and larger again); a larger one is made before the old goes, so a refusal keeps the old.
bool clDisplay::SizeCanvas(i32 w, i32 h)
{
    if (fCanvas && fCanvas->ReuseBlock(w, h))
        return true;
    auto canvas = std::make_unique<clImage>();
    if (!canvas->CreateImage(w, h))
        return false;
    canvas->opaque = true;
    fCanvas = std::move(canvas);
    return true;
}

bool clDisplay::Resize(u32 w, u32 h)
{
    if (w == 0 || h == 0 || (w == fViewWidth && h == fViewHeight))
        return false;
    if (!SizeCanvas(Clamp16(w), Clamp16(h)))
        return false;
    fViewWidth = w;
    fViewHeight = h;
    PaintBackground();
    ReloadTiles(true);
    u32 fieldW = 0, fieldH = 0;
    GetFieldSize(&fieldW, &fieldH);
    if (SetFieldSize(fieldW, fieldH))
        ReloadTest();
    return true;
}

void clDisplay::UpdateVirtualFlag()
{
    const bool larger = u32(fLayerSize.width) > fViewWidth || u32(fLayerSize.height) > fViewHeight;
    if (fHooks.setVirtualPlayField)
        fHooks.setVirtualPlayField(larger);
}

void clDisplay::UpdateSize()
{
    i32 w = 0, h = 0;
    if (!fHooks.windowContentSize || !fHooks.windowContentSize(&w, &h) || w <= 0 || h <= 0)
        return;
    if (!Resize(u32(w), u32(h)))
        return;
    if (fHooks.refreshGame)
        fHooks.refreshGame();
    const bool was = Settings().virtualPlayField;
    UpdateVirtualFlag();
    if (Settings().virtualPlayField != was && fHooks.updateScrollBars)
        fHooks.updateScrollBars();
    if (fHooks.updateScrollDirections)
        fHooks.updateScrollDirections();
}

void clDisplay::SetBoardSize(u32 newColumns, u32 newRows, u32 newLevels, u32 newExtra)
{
    if (newColumns == 0 || newRows == 0 || newLevels == 0)
        return;
    fColumns = newColumns;
    fRows = newRows;
    fLevels = newLevels;
    fExtra = newExtra;
    u32 w = 0, h = 0;
    GetFieldSize(&w, &h);
    if (SetFieldSize(w, h))
        ReloadTest();
}

void clDisplay::GrowToBoard()
{
    const clTileMetrics t = Tiles();
    if (t.width <= 0)
        return;
    const u64 needW = u64(fColumns) * u64(t.width) + u64(fLevels) * u64(std::max(t.dx, 0));
    const u64 needH = u64(fRows) * u64(t.height) + u64(fLevels) * u64(std::max(t.dy, 0));
    if (needW != fViewWidth || needH != fViewHeight)
        SetFieldSize(u32(std::min<u64>(std::max<u64>(needW, fViewWidth), UINT32_MAX)),
            u32(std::min<u64>(std::max<u64>(needH, fViewHeight), UINT32_MAX)));
}

void clDisplay::CheckTileSize()
{
    ReloadTest();
}

i32 clDisplay::TileX(double column, double level) const
{
    const clTileMetrics t = Tiles();
    if (t.width <= 0)
        return 0;
    const i64 board = i64(fColumns) * t.width + i64(fLevels) * t.dx;
    return i32((fLayerSize.width - board) / 2 + (i64(fLevels) - 1) * t.dx
        + i64(std::trunc(t.width * column + 0.5)) - i64(std::trunc(t.dx * level + 0.5)));
}

i32 clDisplay::TileY(double row, double level) const
{
    const clTileMetrics t = Tiles();
    if (t.height <= 0)
        return 0;
    const i64 board = i64(fRows) * t.height + i64(fLevels) * t.dy;
    return i32((fLayerSize.height - board) / 2 + (i64(fLevels) - 1) * t.dy
        + i64(std::trunc(t.height * row + 0.5)) - i64(std::trunc(t.dy * level + 0.5)));
}

double clDisplay::ColumnAt(i32 x) const
{
    const clTileMetrics t = Tiles();
    if (t.width <= 0)
        return 0;
    const i64 board = i64(fLevels) * t.dx + i64(fColumns) * t.width;
    const i64 left = (i64(fLevels) - 1) * t.dx + (i64(fViewWidth) - board) / 2;
    return double(x - left) / t.width;
}

double clDisplay::RowAt(i32 y) const
{
    const clTileMetrics t = Tiles();
    if (t.height <= 0)
        return 0;
    const i64 board = i64(fLevels) * t.dy + i64(fRows) * t.height;
    const i64 top = (i64(fLevels) - 1) * t.dy + (i64(fViewHeight) - board) / 2;
    return double(y - top) / t.height;
}

// An overlay already made from the loaded set in the same colour and strength is kept: a refresh
// asks for every overlay again, and a resize refreshes.
void clDisplay::BuildOverlay(clImage& image, OverlayMade& made, u32 colour, u32 factor) const
{
    const OverlayMade wanted { colour, factor, fLoadCount };
    if (made == wanted && image.pixels)
        return;
    const clTileMetrics t = Tiles();
    if (!t.blank || !t.blank->pixels)
        return;
    if (image.width != t.blank->width || image.height != t.blank->height || !image.pixels) {
        if (!image.CreateImage(t.blank->width, t.blank->height))
            return;
    }
    image.DrawCopy(t.blank, 0, 0);
    image.Colorize(colour, factor);
    image.ReleaseCGImage();
    made = wanted;
}

void clDisplay::BuildShadeImages()
{
    const u32 colour = Settings().shadeColor;
    for (u32 i = 0; i < fShades.size(); ++i)
        BuildOverlay(fShades[i], fShadesMade[i], colour, 16 * i);
}

// Colouring scales an image's alpha: the overlays start from the blank tile again each time, or
// the shade would fade with every call.
void clDisplay::UpdateShadeImages()
{
    BuildShadeImages();
}

void clDisplay::BuildHighlightImages()
{
    for (u32 i = 0; i < fHighlights.size(); ++i)
        BuildOverlay(fHighlights[i], fHighlightsMade[i], fHighlightColours[i], fHighlightAlphas[i]);
}

void clDisplay::SetHighlightColor(u32 index, u32 colour, u32 alpha)
{
    if (index >= fHighlightColours.size())
        return;
    fHighlightColours[index] = colour;
    fHighlightAlphas[index] = std::min(alpha, 255u);
    BuildHighlightImages();
}

clImage* clDisplay::ShadeImage(u32 i)
{
    return &fShades[std::min<u32>(i, 7)];
}

clImage* clDisplay::HighlightImage(u32 i)
{
    return &fHighlights[i < 8 ? i : 0];
}

bool clDisplay::LoadSavedPicture()
{
    return fPicture && LoadPicture(Settings().savedImage.c_str());
}

bool clDisplay::LoadCurrentPicture()
{
    return fPicture && LoadPicture(Settings().currentImage.c_str());
}

u32 clDisplay::PresetTileWidth(i32 n)
{
    return n >= 1 && n <= 5 ? kCandidates[n - 1].width : 0;
}

u32 clDisplay::PresetTileHeight(i32 n)
{
    return n >= 1 && n <= 5 ? kCandidates[n - 1].height : 0;
}

namespace {

// A scroll bar's value moved by a step, held inside 0 to the limit and the bar's own range, and
// never against the step: a bar beyond the limit stays where it is.
int Stepped(const QScrollBar& bar, i32 step, i32 limit)
{
    const int from = bar.value();
    const int low = std::max(0, bar.minimum());
    const int high = std::max(low, std::min(bar.maximum(), limit));
    const int to = std::clamp(from + step, low, high);
    return step > 0 ? std::max(from, to) : step < 0 ? std::min(from, to) : from;
}

} // namespace

QPoint clDisplay::ScrolledTo(i32 dx, i32 dy) const
{
    i32 contentW = 0, contentH = 0;
    ContentSize(&contentW, &contentH);
    return QPoint(Stepped(*fView->horizontalScrollBar(), dx, fLayerSize.width - 2 - contentW),
        Stepped(*fView->verticalScrollBar(), dy, fLayerSize.height - 1 - contentH));
}

bool clDisplay::CanScrollBy(i32 dx, i32 dy) const
{
    return fView && ScrolledTo(dx, dy) != QPoint(fView->horizontalScrollBar()->value(), fView->verticalScrollBar()->value());
}

bool clDisplay::ScrollBy(i32 dx, i32 dy)
{
    if (!CanScrollBy(dx, dy))
        return false;
    QScrollBar* horizontal = fView->horizontalScrollBar();
    QScrollBar* vertical = fView->verticalScrollBar();
    const QPoint from(horizontal->value(), vertical->value());
    const QPoint to = ScrolledTo(dx, dy);
    horizontal->setValue(to.x());
    vertical->setValue(to.y());
    return QPoint(horizontal->value(), vertical->value()) != from;
}
