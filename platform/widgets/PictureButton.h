// A button that shows a picture, with or without a bezel around it.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace platform {

class PictureButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool bordered READ bordered WRITE setBordered)

public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return fPicture; }

    bool bordered() const { return fBordered; }
    void setBordered(bool bordered);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap fPicture;
    bool fBordered = false;
};

} // namespace platform
