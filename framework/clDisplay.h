// The one play-field display: the layers of the play window's field, the painted background,
// the tile size that lets the board fit, board-to-pixel conversion and the overlay images.
#pragma once

#include "library/core/clGeometry.h"
#include "library/core/clImage.h"
#include "library/core/clTypes.h"

#include <QGraphicsView>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Layer;
class LayerScene;
} // namespace platform

// Face and edge size of one TILE chunk of a tile-set file; 0 x 0 when the chunk has none.
struct clTileChunkSize {
    i32 width = 0;
    i32 height = 0;
    i32 dx = 0;
    i32 dy = 0;
};

// The pictures of the loaded tile set the tile view draws.
enum class clTilePicture { Face, RotatedFace, Blank, RotatedBlank, Back, RotatedBack };

// The tile set loaded at the current size, as the display reads it: sizes in points (the
// loaded pictures and the blank hold the display's pixel ratio times as many pixels).
struct clTileMetrics {
    i32 width = 0;
    i32 height = 0;
    i32 dx = 0;
    i32 dy = 0;
    const clImage* blank = nullptr;
};

// The settings the display reads. They live in the shell, above this layer, which installs
// the source and the write-backs at start-up.
struct clDisplaySettings {
    bool forceVirtual = false; // "forcevirtual"
    u32 virtualWidth = 720;
    u32 virtualHeight = 540;
    u32 minTileWidth = 0;
    u32 maxTileWidth = 0;
    u32 minTileHeight = 0;
    u32 maxTileHeight = 0;
    std::string tiles = "vozk.tiles";
    u32 shadeColor = 0x808080;
    // The background in force (the running game's own or, with kind 0, the player's) and the
    // player's saved one.
    i64 currentKind = 2;
    u32 currentColor = 0x00FF00;
    std::string currentImage = "vozk.png";
    i64 savedKind = 2;
    u32 savedColor = 0x00FF00;
    std::string savedImage = "vozk.png";
    bool gameListCurrent = false;
    bool virtualPlayField = true;
    bool animation = true; // "animation"
    bool blockDrag = true; // "blockdrag"
};

// What the display needs of the layers above it: the tile-set catalogue and loader, the play
// window and the interface hub. Each may be left empty; the display then does without.
struct clDisplayHooks {
    std::function<clDisplaySettings()> settings;
    std::function<void(const char* file)> setTilesFile;
    // A background that could not be read falls back to solid green, in the setting it came from.
    std::function<void(bool current, i64 kind, u32 colour)> setBackground;
    std::function<void(bool on)> setVirtualPlayField;
    // The TILE chunks of the current catalogue entry; false when there is no current entry.
    std::function<bool(std::vector<clTileChunkSize>* chunks)> currentEntry;
    // Loads chunk index of the file at that face size in pixels (rescaled unless exact), with
    // the symbols to match; false on any failure.
    std::function<bool(const char* file, u32 index, u32 width, u32 height, bool exact)> loadTiles;
    // The loaded set; width 0 when none is loaded.
    std::function<clTileMetrics()> loadedTiles;
    // A picture of the loaded set (face is read for the face kinds) and a marker symbol; null
    // when there is none.
    std::function<clImage*(clTilePicture kind, u32 face)> tilePicture;
    std::function<clImage*(u32 symbol)> symbolPicture;
    // Content size of the play window and of its scroll view; false without a play window.
    std::function<bool(i32* width, i32* height)> windowContentSize;
    std::function<bool(i32* width, i32* height)> scrollContentSize;
    // The saved play-window frame's size (false when none is saved) and the window's minimum size.
    std::function<bool(i32* width, i32* height)> savedWindowSize;
    std::function<void(i32 width, i32 height)> setMinimumWindowSize;
    std::function<void()> refreshGame;
    std::function<void()> updateScrollBars;
    std::function<void()> updateScrollDirections;
};

class clDisplay {
public:
    clDisplay();
    ~clDisplay();
    clDisplay(const clDisplay&) = delete;
    clDisplay& operator=(const clDisplay&) = delete;

    void SetHooks(clDisplayHooks hooks)
    {
        fHooks = std::move(hooks);
        fLoaded.reset();
        ++fLoadCount;
    }
    clDisplaySettings Settings() const;

    // Throws on failure, with nothing built kept.
    bool Initialize();
    // Shows the field in the play window's view (one scene for the program's life).
    void AttachView(QGraphicsView* view);
    void AttachLayers();
    void PaintBackground();
    // keepLoaded keeps a set already loaded from the same file at the same chunk and size (a
    // resize that does not change the tile size); otherwise the file is read again.
    void ReloadTiles(bool keepLoaded = false);
    void ResetTileSize();
    void SetTileIndex(u32 index);
    void SetExplicitTileSize(u32 w, u32 h);
    void UpdateVirtualFlag();
    bool LoadTileSet(bool keepLoaded = false);
    void UpdateSize();
    bool Resize(u32 w, u32 h);
    void SetBoardSize(u32 newColumns, u32 newRows, u32 newLevels, u32 newExtra);
    void GetFieldSize(u32* w, u32* h) const;
    bool SetFieldSize(u32 w, u32 h);
    void GrowToBoard();
    void CheckTileSize();

    i32 TileX(double column, double level) const;
    i32 TileY(double row, double level) const;
    double ColumnAt(i32 x) const;
    double RowAt(i32 y) const;

    void ChooseTileSize(u32* w, u32* h);
    bool ChooseTileChunk(u32* index, u32* w, u32* h);

    void BuildShadeImages();
    void UpdateShadeImages();
    void BuildHighlightImages();
    void SetHighlightColor(u32 index, u32 colour, u32 alpha);
    clImage* ShadeImage(u32 i);
    clImage* HighlightImage(u32 i);

    bool LoadSavedPicture();
    bool LoadCurrentPicture();
    static u32 PresetTileWidth(i32 n);
    static u32 PresetTileHeight(i32 n);

    // Scrolls the field's view by the steps, held inside the field; true when it moved.
    bool ScrollBy(i32 dx, i32 dy);
    // True when ScrollBy with these steps would move the view.
    bool CanScrollBy(i32 dx, i32 dy) const;
    // Pixels per point of the screen the field is shown on (rounded, 1-4): where the tile set
    // has a chunk of that many times the face size it is loaded, so tiles stay sharp.
    void SetPixelRatio(double ratio);
    // The ratio the loaded set was made for.
    u32 PixelRatio() const { return fLoadedRatio; }

    clImage* TilePicture(clTilePicture kind, u32 face) const;
    clImage* SymbolPicture(u32 symbol) const;
    // The play window's content size (0 x 0 without a window).
    void WindowContentSize(i32* w, i32* h) const;

    platform::Layer* RootLayer() const { return fRoot.get(); }
    platform::LayerScene* Scene() const { return fScene.get(); }
    clImage* Canvas() const { return fCanvas.get(); }
    clTileMetrics Tiles() const;
    clSize LayerSize() const { return fLayerSize; }
    u32 ViewWidth() const { return fViewWidth; }
    u32 ViewHeight() const { return fViewHeight; }
    u32 Columns() const { return fColumns; }
    u32 Rows() const { return fRows; }
    u32 Levels() const { return fLevels; }
    bool InIndexMode() const { return fIndexMode; }
    bool InExplicitMode() const { return fExplicitMode; }

private:
    bool CurrentEntry(std::vector<clTileChunkSize>* chunks) const;
    bool ContentSize(i32* w, i32* h) const;
    // Where the view's scroll bars come to with the steps, held inside the field.
    QPoint ScrolledTo(i32 dx, i32 dy) const;
    void ReloadOrFallBack(bool keepLoaded = false);
    bool SizeCanvas(i32 w, i32 h);
    void ReloadTest();
    bool PaintFrom(i64 kind, u32 colour, bool current);
    bool LoadPicture(const char* file);
    void PaintPicture(bool stretch);
    void FillFallback(bool current);
    // What an overlay was made from: its colour and strength, and the load of the set.
    struct OverlayMade {
        u32 colour = 0;
        u32 factor = 0;
        u64 load = 0;
        bool operator==(const OverlayMade&) const = default;
    };
    void BuildOverlay(clImage& image, OverlayMade& made, u32 colour, u32 factor) const;

    // What the loaded set was loaded as: file, chunk, size in pixels, exact or rescaled.
    struct LoadedChoice {
        std::string file;
        u32 index = 0;
        u32 width = 0;
        u32 height = 0;
        bool exact = false;
        bool operator==(const LoadedChoice&) const = default;
    };

    clDisplayHooks fHooks;
    std::optional<LoadedChoice> fLoaded;
    std::unique_ptr<platform::LayerScene> fScene;
    std::unique_ptr<platform::Layer> fRoot;
    std::unique_ptr<platform::Layer> fHost;
    // The window may close before the display goes: a weak reference.
    QPointer<QGraphicsView> fView;
    clSize fLayerSize;
    std::unique_ptr<clImage> fCanvas;
    std::unique_ptr<clImage> fPicture;
    u32 fViewWidth = 0;
    u32 fViewHeight = 0;
    u32 fColumns = 0;
    u32 fRows = 0;
    u32 fLevels = 0;
    u32 fExtra = 0;
    char fPicturePath[1024] = "";
    u32 fScreenRatio = 1;
    u32 fLoadedRatio = 1;
    u32 fTryRatio = 1;
    bool fIndexMode = false;
    u32 fTileIndex = 0;
    bool fExplicitMode = false;
    u32 fExplicitWidth = 0;
    u32 fExplicitHeight = 0;
    std::array<clImage, 8> fShades;
    std::array<clImage, 8> fHighlights;
    std::array<u32, 8> fHighlightColours {};
    std::array<u32, 8> fHighlightAlphas {};
    std::array<OverlayMade, 8> fShadesMade {};
    std::array<OverlayMade, 8> fHighlightsMade {};
    u64 fLoadCount = 1; // each load of a set counts up; 0 is no overlay made
};

extern clDisplay gDisplay;
