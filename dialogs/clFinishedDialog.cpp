/*
 * Runs the window shown at the end of a game and keeps the player's answer for the caller to read.
 * Button selectors and timer ticks reach the controller, which forwards them through Send to the
 * dialog object; the dialog stores the answer in choice before it closes. The deal field and its
 * arrows are kept in step through fDealNumber. The victory variant adds a timer that drops one
 * tile a tick, reusing a fixed ring of records, and stops it on OK, Cancel, an answer or
 * destruction.
 */
#include "dialogs/clFinishedDialog.h"

#include "dialogs/clDialogFields.h"
#include "framework/clDisplay.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "library/core/clFormat.h"
#include "library/core/clRandom.h"
#include "platform/Timer.h"
#include "shell/clSettings.h"

#include <QLineEdit>

#include <algorithm>

bool KWBFinishedDialog::PerformAction(const QString& selector, QObject* sender)
{
    static const std::pair<const char*, clGameChoices::Choice> answers[] = {
        { "NewGame:", clGameChoices::kNew },
        { "NextGame:", clGameChoices::kNext },
        { "PreviousGame:", clGameChoices::kPrevious },
        { "RestartGame:", clGameChoices::kRestart },
    };
    for (const auto& [name, answer] : answers) {
        if (selector == QLatin1String(name)) {
            Send([answer = answer](clReportDialog& dialog) {
                if (auto* finished = dynamic_cast<clFinishedDialog*>(&dialog))
                    finished->Answer(answer);
            });
            return true;
        }
    }
    return KWBReportDialog::PerformAction(selector, sender);
}

void KWBFinishedDialog::ProcessAnimation()
{
    Send([](clReportDialog& dialog) {
        if (auto* finished = dynamic_cast<clFinishedDialog*>(&dialog))
            finished->AnimationStep();
    });
}

clFinishedDialog::~clFinishedDialog() = default;

bool clFinishedDialog::RunWindow()
{
    fController = std::make_shared<KWBFinishedDialog>();
    if (!Load(fController, gSettings.climbMode ? "ClimbDialog" : "VictoryDialog"))
        return false;
    // Reset only once the resource has loaded, and before the modal run: if the run ends without
    // Answer, OnAccept or OnCancel, the caller reads kHandled and not an answer from an earlier
    // run.
    choice = clGameChoices::kHandled;
    DoModal();
    return true;
}

void clFinishedDialog::OnInit()
{
    fTabs.Initialize(fController->mode());
    InsertTabs(false);
    BindControls(*fController);
    // In climb mode the deal controls stay unbound, which is why UpdatePlayButton tests IsBound.
    if (!gSettings.climbMode) {
        fDeal.Initialize(fController->deal());
        fDeal.SetNumberFormatter();
        fArrows.Initialize(fController->arrows());
        // One past each end, so that a step off either end comes round to the other.
        fArrows.SetRange(0.0, double(kLastDeal) + 1.0);
        fArrows.ClearValueWraps();
        fPlay.Initialize(fController->play());
    }
    SelectModeTab();
    fDealNumber = i32(gSettings.gameNumber);
    ShowDeal(fDealNumber);
    clReportDialog::OnInit();
}

void clFinishedDialog::ShowDeal(i32 number)
{
    fDealNumber = number;
    fDeal.SetInt(number);
    fArrows.SetValue(double(number));
    UpdatePlayButton();
}

void clFinishedDialog::UpdatePlayButton()
{
    if (!fPlay.IsBound())
        return;
    UpdateDealPlayButton(fPlay, fDeal);
}

void clFinishedDialog::TextFieldChanged(QObject* sender)
{
    if (sender && sender == fDeal.GetView()) {
        i32 value = 0;
        fDeal.GetInt(value);
        // A value of zero clears the text but leaves fDealNumber and the arrows at the last valid
        // deal.
        if (value == 0) {
            fDeal.Clear();
        } else {
            // Clamped as a long long before narrowing to i32. The field is rewritten only when the
            // clamp changed the number, so ordinary typing is left alone; a number above kLastDeal
            // turns into kLastDeal.
            const long long typed = TypedNumber(fDeal.GetText());
            const i32 number = i32(std::clamp<long long>(typed, 1, kLastDeal));
            fDealNumber = number;
            fArrows.SetValue(double(number));
            if (number != typed)
                fDeal.SetInt(number);
        }
        UpdatePlayButton();
    }
    clReportDialog::TextFieldChanged(sender);
}

void clFinishedDialog::StepperValueChanged(QObject* sender)
{
    clReportDialog::StepperValueChanged(sender);
    if (!sender || sender != fArrows.GetView())
        return;
    const double value = fArrows.GetValue();
    // The two stops beyond the ends wrap: 0 shows kLastDeal and kLastDeal + 1 shows 1. ShowDeal
    // then puts the arrows back inside the range, so the next step has room on both sides.
    ShowDeal(value <= 0.0 ? kLastDeal : (value > double(kLastDeal) ? 1 : i32(value)));
}

void clFinishedDialog::ButtonPressed(QObject* sender)
{
    clReportDialog::ButtonPressed(sender);
    if (sender && sender == fPlay.GetView())
        PlayDeal();
}

void clFinishedDialog::Answer(clGameChoices::Choice answer)
{
    choice = answer;
    CloseDialog();
}

void clFinishedDialog::PlayDeal()
{
    i32 typed = 0;
    if (fDeal.GetText().trimmed().isEmpty() || !fDeal.GetInt(typed))
        return;
    number = u32(typed == 0 ? kLastDeal : std::max(typed, 1));
    Answer(clGameChoices::kPlayNumber);
}

bool clFinishedDialog::OnAccept()
{
    choice = clGameChoices::kClosed;
    return clReportDialog::OnAccept();
}

bool clFinishedDialog::OnCancel()
{
    choice = clGameChoices::kClosed;
    return clReportDialog::OnCancel();
}

void clFinishedDialog::CloseDialog()
{
    DetachTable();
    Close();
}

clVictoryDialog::clVictoryDialog()
    : fTiles(std::make_unique<clTilePiece[]>(kRainTiles))
    , fDraw(NextLcg)
{
}

clVictoryDialog::~clVictoryDialog()
{
    // Off the play field before the records go.
    if (fTileView) {
        // HideTile gets the address of a record fTiles owns, and the view is called here, so it
        // must outlive this dialog.
        for (u32 i = 0; i < kRainTiles; ++i)
            if (fTiles[i].present)
                fTileView->HideTile(&fTiles[i]);
    }
    StopRain();
}

void clVictoryDialog::SetSpriteGroup(clTileView* view)
{
    fTileView = view;
    // Read before the rain draws its own tiles through the view. A view that has drawn no
    // face yet rains the whole set.
    const u64 drawn = view ? view->DrawnFaces() : 0;
    fFaces = drawn ? drawn : kEveryFace;
    fBacks = !drawn || view->DrewBacks();
}

bool clVictoryDialog::Run()
{
    return RunWindow();
}

void clVictoryDialog::OnInit()
{
    clFinishedDialog::OnInit();
    fTimer = std::make_unique<platform::Timer>();
    // Modal-panel mode only: it falls while the window runs, never behind a game's back.
    fTimer->SetModes(platform::ModalPanelModeOnly);
    // The weak pointer keeps the timer from holding the controller alive; a tick after the
    // controller has gone does nothing.
    fTimer->SetCallback([controller = std::weak_ptr<KWBFinishedDialog>(fController)] {
        if (const auto owner = controller.lock())
            owner->ProcessAnimation();
    });
    fTimer->Start(kRainMilliseconds, true);
}

void clVictoryDialog::StopRain()
{
    if (fTimer)
        fTimer->Stop();
}

bool clVictoryDialog::IsRaining() const
{
    return fTimer && fTimer->IsActive();
}

u32 clVictoryDialog::FaceOfDraw(u32 m, u64 faces)
{
    faces &= kEveryFace;
    if (!faces)
        faces = kEveryFace;
    const auto copies = [](u32 face) { return face < 34 ? 4u : 1u; };
    u32 total = 0;
    for (u32 face = 0; face < 42; ++face)
        total += (faces >> face & 1) ? copies(face) : 0;
    // Walks the chosen faces, each taking as many places as it has copies. With faces 0 and 34 the
    // total is 5: m = 7 leaves 2, which falls in the four places of face 0, while m = 4 passes
    // them and lands on face 34.
    u32 left = m % total;
    for (u32 face = 0; face < 42; ++face) {
        if (!(faces >> face & 1))
            continue;
        if (left < copies(face))
            return face;
        left -= copies(face);
    }
    return 0;
}

const clTilePiece& clVictoryDialog::RainTile(u32 index) const
{
    return fTiles[index % kRainTiles];
}

bool clVictoryDialog::OnAccept()
{
    StopRain();
    return clFinishedDialog::OnAccept();
}

bool clVictoryDialog::OnCancel()
{
    StopRain();
    return clFinishedDialog::OnCancel();
}

void clVictoryDialog::CloseDialog()
{
    StopRain();
    clFinishedDialog::CloseDialog();
}

void clVictoryDialog::AnimationStep()
{
    if (!fTileView)
        return;
    clTilePiece& tile = fTiles[fRing];
    fRing = (fRing + 1) % kRainTiles;
    // The draw is taken even when backs are not allowed. A draw of 24 gives a back if fBacks is
    // set; 25 goes on to a second draw for the face.
    if (fDraw() % 12 == 0 && fBacks) {
        tile.faceDown = true;
    } else {
        tile.faceDown = false;
        tile.face = FaceOfDraw(fDraw(), fFaces);
    }
    const bool canRotate = gDisplay.TilePicture(clTilePicture::RotatedFace, 0) != nullptr;
    // No draw is spent on rotation without a rotated picture; otherwise multiples of 8 turn the
    // tile, about one in eight.
    tile.rotated = canRotate && (fDraw() & 7) == 0;
    fTileView->ScatterTile(tile);
}
