// A small swatch that shows a colour; clicking it lets the player pick another one.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

class QColorDialog;

namespace platform {

class ColourWell : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColourWell(QWidget* parent = nullptr);
    ~ColourWell() override;

    QColor colour() const { return fColour; }
    // Sets the colour without emitting colourChosen.
    void setColour(const QColor& colour);

    // As if the player had picked the colour in the chooser: sets it and emits colourChosen.
    void chooseColour(const QColor& colour);

    QSize sizeHint() const override { return { 44, 24 }; }

signals:
    void colourChosen();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenChooser();

    QColor fColour = Qt::white;
    QPointer<QColorDialog> fChooser;
};

} // namespace platform
