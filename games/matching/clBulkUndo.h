// The multiple-undo window of the matching game: the pairs taken so far as a strip of six
// previews with a slider; the pair chosen is undone together with every move after it.
#pragma once

#include "framework/clTileSet.h"
#include "games/matching/clLayoutFile.h"
#include "library/core/clImage.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clSlider.h"

#include <array>
#include <memory>

class clLayout;
class clMoveList;

class KWBBulkUndoDialog : public KWBDialog {
public:
    QWidget* image() const { return Outlet<QWidget>("image"); }
    QWidget* slider() const { return Outlet<QWidget>("slider"); }
    QWidget* tile(u32 k) const;
    QWidget* cancel() const { return Outlet<QWidget>("cancel"); }
    QWidget* undo() const { return Outlet<QWidget>("undo"); }
};

class clBulkUndo : public clDialog {
public:
    static constexpr u32 kSlots = 6;
    static constexpr i32 kPreviewWidth = 72;
    static constexpr i32 kPreviewHeight = 96;
    static constexpr i32 kCanvasWidth = 444;
    static constexpr i32 kCanvasHeight = 108;

    ~clBulkUndo() override;

    // The pair steps before the history's cursor, oldest first; false when there is none. The
    // history is read, never moved.
    bool LoadMoves(const clMoveList* moves, const clLayout* board);
    // Runs the window modally; true when the player chose Undo or double-clicked a preview.
    bool Run();
    // The history index of the chosen pair: undo until the cursor stands there.
    u32 GetUndoIndex() const;

    void OnInit() override;
    void ButtonPressed(QObject* sender) override;
    void SliderValueChanged(QObject* sender) override;

    clButton image;
    clSlider slider;
    std::array<clButton, kSlots> tileButtons;
    u32 count = 0;
    u32 selected = 0;
    u32 first = 0;
    std::array<u32, kMaxLayoutTiles> faces {};
    std::array<u32, kMaxLayoutTiles> undoIndices {};
    clImage canvas;
    clTileSet tileSet;

private:
    void LoadTileSet();
    void Draw(bool forced);

    std::shared_ptr<KWBBulkUndoDialog> fController;
};
