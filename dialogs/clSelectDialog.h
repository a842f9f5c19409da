// The sheet of the Select command: a deal number typed, stepped or drawn at random.
#pragma once

#include "framework/clDealNumber.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clButton.h"
#include "library/ui/clDialog.h"
#include "library/ui/clEditBox.h"
#include "library/ui/clSlider.h"

#include <memory>

class KWBSelectDialog : public KWBDialog {
public:
    QWidget* deal() const { return Outlet<QWidget>("deal"); }
    QWidget* stepper() const { return Outlet<QWidget>("stepper"); }
    QWidget* play() const { return Outlet<QWidget>("play"); }
    QWidget* cancel() const { return Outlet<QWidget>("cancel"); }
    QWidget* random() const { return Outlet<QWidget>("random"); }
};

class clSelectDialog : public clSheet {
public:
    static constexpr i32 kLastDeal = i32(::kLastDeal);

    ~clSelectDialog() override;

    // On the parent's window; true when the player chose Play (number then holds the deal).
    // False without a parent window or when the resource does not load.
    bool Run(clWindow* parent);
    bool Run(QWidget* parent);
    // The select-a-deal sheet every game family runs: on the parent's window, preset with
    // *number; true with the chosen deal in *number when the player chose Play and it is a deal.
    static bool ChooseDeal(clWindow* parent, u32* number);

    void OnInit() override;
    bool OnAccept() override;
    void ButtonPressed(QObject* sender) override;
    void StepperValueChanged(QObject* sender) override;
    void TextFieldChanged(QObject* sender) override;
    void ShowNumber();
    void UpdatePlayButton();

    // Set by the caller to the current deal before the run; the chosen deal after it.
    i32 number = 0;

private:
    std::shared_ptr<KWBSelectDialog> fController;
    clEditBox fDeal;
    clStepper fStepper;
    clButton fPlay;
};
