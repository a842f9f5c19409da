/*
 * Keeps one deal number in step across an edit field, a stepper and a random button. Each handler
 * calls its base version first and then updates the number. ShowNumber writes it to both controls
 * and refreshes the Play button, while a typed number within range only moves the stepper and
 * leaves the player's text alone. ChooseDeal wraps a whole run and changes the caller's number
 * only on success.
 */
#include "dialogs/clSelectDialog.h"

#include "dialogs/clDialogFields.h"
#include "library/core/clFormat.h"
#include "library/core/clRandom.h"
#include "library/ui/clWindow.h"

#include <algorithm>

clSelectDialog::~clSelectDialog() = default;

bool clSelectDialog::Run(clWindow* parent)
{
    return Run(parent ? parent->GetWindow() : nullptr);
}

bool clSelectDialog::ChooseDeal(clWindow* parent, u32* number)
{
    clSelectDialog sheet;
    sheet.number = i32(*number);
    if (!sheet.Run(parent) || sheet.number <= 0)
        return false;
    *number = u32(sheet.number);
    return true;
}

bool clSelectDialog::Run(QWidget* parent)
{
    QWidget* window = parent ? parent->window() : nullptr;
    if (!window)
        return false;
    // OnInit reads the controls from this controller, so it is made before the load.
    fController = std::make_shared<KWBSelectDialog>();
    if (!Load(fController, "SelectDialog", window))
        return false;
    return DoModal();
}

void clSelectDialog::OnInit()
{
    clSheet::OnInit();
    fDeal.Initialize(fController->deal());
    fStepper.Initialize(fController->stepper());
    fPlay.Initialize(fController->play());
    fDeal.SetNumberFormatter();
    fStepper.SetRange(1.0, double(kLastDeal));
    fStepper.SetValueWraps(true);
    ShowNumber();
}

bool clSelectDialog::OnAccept()
{
    // A field without a number, or with one below 1, returns false before the base class can
    // accept the sheet.
    if (!fDeal.GetInt(number) || number < 1)
        return false;
    return clSheet::OnAccept();
}

void clSelectDialog::ButtonPressed(QObject* sender)
{
    clSheet::ButtonPressed(sender);
    if (sender && sender == fController->random()) {
        number = gRandom.Next();
        ShowNumber();
    }
}

void clSelectDialog::StepperValueChanged(QObject* sender)
{
    clSheet::StepperValueChanged(sender);
    number = fStepper.GetIntValue();
    ShowNumber();
}

void clSelectDialog::TextFieldChanged(QObject* sender)
{
    clSheet::TextFieldChanged(sender);
    i32 value = 0;
    if (!fDeal.GetInt(value) || value == 0) {
        fDeal.Clear();
    } else {
        number = value;
        // The text is read again as a wider number, to see what was typed past the end: for
        // kLastDeal + 5, number becomes kLastDeal, differs from the typed value, and the field is
        // rewritten.
        const long long typed = TypedNumber(fDeal.GetText());
        if (typed >= 1 && typed <= kLastDeal) {
            fStepper.SetValue(number);
        } else {
            number = typed < 1 ? 1 : kLastDeal;
            fStepper.SetValue(number);
            // Compared with the typed text: the field's value is already held at the ends.
            if (number != typed)
                ShowNumber();
        }
    }
    UpdatePlayButton();
}

void clSelectDialog::ShowNumber()
{
    fDeal.SetInt(number);
    fStepper.SetValue(number);
    UpdatePlayButton();
}

void clSelectDialog::UpdatePlayButton()
{
    UpdateDealPlayButton(fPlay, fDeal);
}
