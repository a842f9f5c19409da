/*
 * Puts a yes/no question to the user in a text sheet; the overloads all lead to the one taking a
 * QString and a widget, which runs it.
 */
#include "dialogs/clPromptDialog.h"

#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"

#include <QStyle>

bool clPromptDialog::Ask(const char* question, QWidget* parent)
{
    const std::optional<QString> text = UiTextFromUtf8(question);
    // Text that cannot be converted answers false without showing a sheet.
    return text && Ask(*text, parent);
}

bool clPromptDialog::Ask(const QString& question, QWidget* parent)
{
    clPromptDialog prompt;
    return prompt.Run(
        std::make_shared<KWBPromptDialog>(), "PromptDialog", question, parent, QStyle::SP_MessageBoxQuestion);
}

bool clPromptDialog::Ask(const char* question, const clWindow& parent)
{
    return Ask(question, parent.GetWindow());
}

bool clPromptDialog::Ask(const QString& question, const clWindow& parent)
{
    return Ask(question, parent.GetWindow());
}
