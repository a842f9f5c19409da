#include "dialogs/clTextSheet.h"

#include <QLabel>
#include <QLayout>
#include <QStyle>

void KWBTextSheet::ConnectOutlets()
{
    fText = Outlet<QWidget>("text");
    fIcon = Outlet<QWidget>("icon");
}

clTextSheet::~clTextSheet() = default;

QWidget* ParentWindowOf(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

bool clTextSheet::Run(std::shared_ptr<KWBTextSheet> sheetController, const char* resource,
    const QString& message, QWidget* parent, int picture)
{
    QWidget* window = ParentWindowOf(parent);
    if (message.isNull() || !window)
        return false;
    fMessage = message;
    fPicture = picture;
    fController = std::move(sheetController);
    if (!Load(fController, resource, window))
        return false;
    FitToText();
    return DoModal();
}

void clTextSheet::OnInit()
{
    clSheet::OnInit();
    fText.Initialize(fController->text());
    fText.SetText(fMessage);
    if (auto* icon = qobject_cast<QLabel*>(fController->icon())) {
        const QStyle::StandardPixmap kind = static_cast<QStyle::StandardPixmap>(fPicture);
        const int size = icon->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, icon);
        icon->setPixmap(icon->style()->standardIcon(kind, nullptr, icon).pixmap(size, size));
    }
}

// The label takes the size of its text and the window grows or shrinks by as much, keeping
// its origin: a long question gets a taller sheet, a one-word message a smaller one.
void clTextSheet::FitToText()
{
    QWidget* window = GetWindow();
    if (!window || !fText.IsBound())
        return;
    // Lay the resource out at its drawn size first, so that the label has its real frame.
    if (QLayout* layout = window->layout())
        layout->activate();
    const i32 width = fText.GetWidth(), height = fText.GetHeight();
    fText.SizeToFit();
    Resize(GetWidth() + fText.GetWidth() - width, GetHeight() + fText.GetHeight() - height);
}
