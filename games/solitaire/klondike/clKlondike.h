// The seven Klondike games on the solitaire base: the tiles shown at their places, the deals from
// the stock, the moves animated, and the mouse. The rules are clKlondikeRules, which the variant
// table sets apart; these classes ask them, then draw.
#pragma once

#include "games/solitaire/clSolitaire.h"
#include "games/solitaire/klondike/clKlondikeMouse.h"

#include <vector>

class clKlondike : public clSolitaire {
public:
    clKlondike();
    ~clKlondike() override;

    void Accept() override;
    void Options() override;
    void AutoPlay() override;
    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    void RightMouseDown(const clPoint* point) override;
    void MouseMoved(const clPoint*) override { }
    void MouseDragged(const clPoint* point) override;

    void BuildMenus() override;
    void RemoveMenus() override;
    bool CanAccept() override;
    void AddStatusFields() override;
    void AnimateDeal() override;
    void BuildBoard() override;
    void DrawMarkers() override;
    void DoMove(const clMoveStep& step) override;
    void UndoMove(const clMoveStep& step) override;
    u32 UpdateScore() override;

    // A deal from the stock, or with an empty stock a redeal, as one recorded move each; the
    // error sound when there is none.
    void DealToWaste();
    void Redeal();
    // Every column tile redrawn and put at its place at once.
    void RefreshColumns();

    clKlondikeRules& Board() { return static_cast<clKlondikeRules&>(GameRules()); }
    const clKlondikeRules& Board() const { return static_cast<const clKlondikeRules&>(session->Rules()); }
    const clKlondikeField& Field() const { return field; }
    clKlondikeMouse Mouse();
    // The symbol the stock's marker shows: 14 while a redeal is still to be had, else 15.
    u32 StockMarker() const { return stockMarker; }
    // The sprite of a waste tile is visible: only the two top ones are.
    bool IsWasteSpriteVisible(u32 entry) const;

protected:
    explicit clKlondike(const char* key);

private:
    void ForEachDrawnTile(const std::function<void(clTilePiece*)>& visit) override;
    // Every tile record takes the present flag, its side and the board position of its place.
    void PlaceTiles();
    // The base's redraw over a column layout laid out afresh from the rules.
    bool BeginRedraw();
    template <class Visit> void ForEachShownTile(Visit&& visit);
    // Draws what changed since the last draw: a turned tile shows its other side, a moved tile
    // slides to its place; `travelling` slide even when their place is the same (after a drag
    // their sprites are where the player dropped them).
    void ShowChanges(const std::vector<u16>& travelling, u32 frames);
    void AnimateStockToWaste(u32 count);
    void AnimateRedeal(bool toStock);
    void ShowWasteTop();
    void ShowAllWaste();
    void RememberDrawn();
    // A legal step of the player's through CommitStep, then the columns laid out again.
    void Commit(const clMoveStep& step);
    void PutBack() override;
    void SlideBack(const clMove& place);
    bool PlayStockMove(bool redeal);

    clKlondikeField field;
    u32 stockMarker = 14;
    u32 groupMarkers[clFoundationGroups::kGroups] = { 16, 16, 16 };

    struct Drawn {
        double column = -1;
        double row = -1;
        double layer = -1;
        bool faceDown = false;
    };
    std::vector<Drawn> drawn;
};

class clStrictKlondike : public clKlondike {
public:
    clStrictKlondike();

protected:
    explicit clStrictKlondike(const char* key);
};

class clKlondikeDealThree : public clKlondike {
public:
    clKlondikeDealThree();
};

class clKlondikeGoldRush : public clKlondike {
public:
    clKlondikeGoldRush();
};

class clLongKlondike : public clKlondike {
public:
    clLongKlondike();
};

class clLooseKlondike : public clStrictKlondike {
public:
    clLooseKlondike();
};

class clFreeKlondike : public clStrictKlondike {
public:
    clFreeKlondike();
};
