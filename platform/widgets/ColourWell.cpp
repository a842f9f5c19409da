#include "platform/widgets/ColourWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace platform {

ColourWell::ColourWell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, &ColourWell::OpenChooser);
}

ColourWell::~ColourWell()
{
    if (fChooser)
        delete fChooser;
}

void ColourWell::setColour(const QColor& colour)
{
    if (!colour.isValid())
        return;
    fColour = colour;
    update();
}

void ColourWell::chooseColour(const QColor& colour)
{
    if (!colour.isValid() || colour == fColour)
        return;
    setColour(colour);
    emit colourChosen();
}

// The chooser is modeless, like the platform's shared colour panel: it never nests an event
// loop, and every colour the player settles on reaches the well.
void ColourWell::OpenChooser()
{
    if (!fChooser) {
        fChooser = new QColorDialog(fColour, window());
        fChooser->setAttribute(Qt::WA_DeleteOnClose);
        connect(fChooser, &QColorDialog::colorSelected, this, &ColourWell::chooseColour);
    }
    fChooser->setCurrentColor(fColour);
    fChooser->show();
    fChooser->raise();
}

void ColourWell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &frame, &painter, this);
    const QRect swatch = rect().adjusted(4, 4, -4, -4);
    if (isEnabled()) {
        painter.fillRect(swatch, fColour);
    } else {
        // Washed halfway into the background and hatched: a black well (which no lightening
        // changes) reads as switched off too.
        const QColor back = palette().color(QPalette::Disabled, QPalette::Window);
        const QColor shown = QColor::fromRgbF((fColour.redF() + back.redF()) / 2, (fColour.greenF() + back.greenF()) / 2,
            (fColour.blueF() + back.blueF()) / 2);
        painter.fillRect(swatch, shown);
        painter.fillRect(swatch, QBrush(palette().color(QPalette::Disabled, QPalette::Mid), Qt::BDiagPattern));
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Mid));
    painter.drawRect(rect().adjusted(4, 4, -5, -5));
}

} // namespace platform
