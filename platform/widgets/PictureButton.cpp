/*
 * Draws a picture centred in a button, shrunk if it does not fit, over an optional bezel. Both the
 * size hint and the painting start from the pixmap's device-independent size, so a high-resolution
 * picture keeps its logical size.
 */
#include "platform/widgets/PictureButton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

PictureButton::PictureButton(QWidget* parent)
    : QAbstractButton(parent)
{
    // Tab reaches the button, but a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    fPicture = picture;
    updateGeometry();
    update();
}

void PictureButton::setBordered(bool bordered)
{
    fBordered = bordered;
    update();
}

QSize PictureButton::sizeHint() const
{
    const QSize picture = fPicture.isNull() ? QSize(24, 24) : fPicture.deviceIndependentSize().toSize();
    return picture + (fBordered ? QSize(8, 8) : QSize(0, 0));
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (fBordered) {
        QStyleOptionButton bezel;
        bezel.initFrom(this);
        bezel.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &bezel, &painter, this);
    }
    if (fPicture.isNull())
        return;
    // Scaled to fit with its proportions, centred; a pressed picture is drawn darker.
    const QSize room = rect().adjusted(2, 2, -2, -2).size();
    // The size is only ever reduced: in a 24 by 24 button the room is 20 by 20, so a 40 by 20
    // picture becomes 20 by 10, drawn at (2, 7).
    QSize size = fPicture.deviceIndependentSize().toSize();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    painter.drawPixmap(target, fPicture);
    if (isDown())
        painter.fillRect(target, QColor(0, 0, 0, 60));
}

} // namespace platform
