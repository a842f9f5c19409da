#include "dialogs/clMessageBox.h"

#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"

#include <QStyle>

void clMessageBox::Show(const char* text, QWidget* parent)
{
    if (const std::optional<QString> message = UiTextFromUtf8(text))
        Show(*message, parent);
}

void clMessageBox::Show(const QString& text, QWidget* parent)
{
    // Dismissing is all there is: whichever way the sheet ends, the caller goes on.
    clMessageBox box;
    box.Run(std::make_shared<KWBMessageBox>(), "MessageBox", text, parent, QStyle::SP_MessageBoxInformation);
}

void clMessageBox::Show(const char* text, const clWindow& parent)
{
    Show(text, parent.GetWindow());
}

void clMessageBox::Show(const QString& text, const clWindow& parent)
{
    Show(text, parent.GetWindow());
}
