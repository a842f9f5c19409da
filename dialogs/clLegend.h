// The tile legend: a floating window showing every face of the current tile set, grouped by
// kind, with a label over each group of a standard set.
#pragma once

#include "library/core/clImage.h"
#include "library/core/clTypes.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"

#include <memory>

struct clInterfaceHooks;

class KWBLegendDialog : public KWBDialog {
public:
    QWidget* image() const { return Outlet<QWidget>("image"); }
    QWidget* label(const char* name) const { return Outlet<QWidget>(name); }
};

class clLegend : public clUtility {
public:
    clLegend() = default;
    ~clLegend() override;

    void Open();
    void Redraw();
    void OnInit() override;
    bool OnCancel() override;

    const clImage& Bitmap() const { return bitmap; }
    u32 Arrangement() const { return arrangement; }
    // The faces drawn at the last drawing and where (bitmap pixels), in drawing order.
    struct Placed {
        u32 face;
        i32 x;
        i32 y;
    };
    const std::vector<Placed>& Faces() const { return fPlaced; }

private:
    // Sizes and draws the bitmap; false when it could not be made.
    bool Draw();
    void DrawFaces();
    void PlaceLabels();
    void DrawRow(u32 first, u32 last, double x, double y);

    std::shared_ptr<KWBLegendDialog> legendController;
    clButton imageButton;
    clImage bitmap;
    u32 tileWidth = 0;
    u32 tileHeight = 0;
    u32 arrangement = 1;
    bool fWindowPlaced = false;
    std::vector<Placed> fPlaced;
};

// The hub's legend hooks: one legend window owned by the hooks, opened and closed by Toggle,
// forgotten by its close box on a later turn of the loop (never under its own handler), and
// redrawn when the tile set changes.
void InstallLegendHooks(clInterfaceHooks& hooks);
