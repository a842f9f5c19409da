// The end-of-game windows: the report of the game's results with what to play next (New,
// Next, Previous, Restart, or a deal by number), as the victory dialog with tiles raining onto
// the play field behind it, or the loss dialog. They draw and ask: the game acts on the answer.
#pragma once

#include "framework/clDealNumber.h"
#include "framework/clGameHooks.h"
#include "dialogs/clReportDialog.h"
#include "library/ui/clSlider.h"

#include <functional>
#include <memory>

class clTilePiece;
class clTileView;

namespace platform {
class Timer;
}

class KWBFinishedDialog : public KWBReportDialog {
public:
    QWidget* newgame() const { return Outlet<QWidget>("newgame"); }
    QWidget* next() const { return Outlet<QWidget>("next"); }
    QWidget* previous() const { return Outlet<QWidget>("previous"); }
    QWidget* restart() const { return Outlet<QWidget>("restart"); }
    QWidget* exit() const { return Outlet<QWidget>("exit"); }
    QWidget* deal() const { return Outlet<QWidget>("deal"); }
    QWidget* arrows() const { return Outlet<QWidget>("arrows"); }
    QWidget* play() const { return Outlet<QWidget>("play"); }

    bool PerformAction(const QString& selector, QObject* sender) override;
    // The rain timer's tick.
    void ProcessAnimation();
};

class clFinishedDialog : public clReportDialog {
public:
    // Deal numbers run from 1 to this.
    static constexpr i32 kLastDeal = i32(::kLastDeal);

    ~clFinishedDialog() override;

    void OnInit() override;
    bool OnAccept() override;
    bool OnCancel() override;
    void ButtonPressed(QObject* sender) override;
    void StepperValueChanged(QObject* sender) override;
    void TextFieldChanged(QObject* sender) override;
    virtual void AnimationStep() { }
    // Ends the run without counting as closed by OK or Cancel.
    virtual void CloseDialog();

    // A deal button: its answer is kept for the game and the window closes.
    void Answer(clGameChoices::Choice answer);
    // The Play button: answers the number in the deal field.
    void PlayDeal();
    void UpdatePlayButton();

    // What closed the window, read by the game after the run: kClosed for OK, Cancel or the
    // close box; kPlayNumber with the deal in `number`; kHandled when nothing did (the program
    // ending under it), and the game stays as it is.
    clGameChoices::Choice choice = clGameChoices::kHandled;
    u32 number = 0;
    i32 DealNumber() const { return fDealNumber; }

protected:
    // Loads "ClimbDialog" in climb mode and "VictoryDialog" otherwise and runs it; false when it
    // could not be shown.
    bool RunWindow();
    void ShowDeal(i32 number);

    std::shared_ptr<KWBFinishedDialog> fController;
    clEditBox fDeal;
    clStepper fArrows;
    clButton fPlay;
    i32 fDealNumber = 0;
};

class clVictoryDialog : public clFinishedDialog {
public:
    static constexpr u32 kRainTiles = 288;
    static constexpr int kRainMilliseconds = 50;

    clVictoryDialog();
    ~clVictoryDialog() override;

    bool Run();
    // The tile view the rain falls on; none means no rain. The rain flies the faces the view
    // has drawn so far (the game's own tiles), face down only when it has drawn a tile so.
    void SetSpriteGroup(clTileView* view);
    // The 15-bit generator of the faces (NextLcg unless a test gives its own).
    void SetGenerator(std::function<u32()> draw) { fDraw = std::move(draw); }

    void OnInit() override;
    bool OnAccept() override;
    bool OnCancel() override;
    void AnimationStep() override;
    void CloseDialog() override;

    u32 RingIndex() const { return fRing; }
    const clTilePiece& RainTile(u32 index) const;
    bool IsRaining() const;

    // Every face of the set of 144, a bit per face.
    static constexpr u64 kEveryFace = (u64(1) << 42) - 1;
    // The face of a second draw m of the faces in the mask, each as likely as in a set of 144
    // (four of a suit tile, dragon or wind, one of a flower or season); m is taken modulo their
    // count. With every face, m of 0 to 143 is face m / 4 up to 136 and m - 102 beyond.
    static u32 FaceOfDraw(u32 m, u64 faces = kEveryFace);

private:
    void StopRain();

    clTileView* fTileView = nullptr;
    u64 fFaces = kEveryFace;
    bool fBacks = true;
    std::unique_ptr<platform::Timer> fTimer;
    std::unique_ptr<clTilePiece[]> fTiles;
    u32 fRing = 0;
    std::function<u32()> fDraw;
};

class clLossDialog : public clFinishedDialog {
public:
    bool Run() { return RunWindow(); }
};
