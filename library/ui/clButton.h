// Push buttons and check boxes.
#pragma once

#include "library/ui/clControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QPixmap>

class clImage;

// The look of a push button's bezel.
enum class clBezelStyle {
    Rounded,
    Square,
    Borderless,
};

class clButton : public clControl {
public:
    clButton() = default;
    explicit clButton(QWidget* button); // throws "clButton::Initialize"

    using clControl::Initialize;

    // A new push button in the parent window (parentless without one), sending action to the
    // application delegate when clicked. False without a title or an action.
    bool Create(const char* title, const clFrame& frame, clWindow* parent, const char* action);
    bool Create(const QString& title, const clFrame& frame, clWindow* parent, const char* action);

    void SetTitle(const char* title);
    void SetTitle(const QString& title);
    void SetImage(const QPixmap& image);
    void SetImage(const QImage& image);
    // Shown through the image's platform image; a null pointer does nothing.
    void SetImage(clImage& image);
    void SetImage(clImage* image);
    void SetBezelStyle(clBezelStyle style);
    void SetBordered(bool bordered);

    QAbstractButton* GetButton() const { return qobject_cast<QAbstractButton*>(GetView()); }

protected:
    bool Accepts(QWidget* view) const override;
};

class clCheckBox : public clControl {
public:
    clCheckBox() = default;
    explicit clCheckBox(QWidget* checkBox); // throws "clButton::Initialize"

    using clControl::Initialize;

    void SetCheck(bool check);
    void Uncheck() { SetCheck(false); }
    // Only the on state counts: the mixed state answers false.
    bool IsChecked() const;
    void SetTitle(const char* title);
    void SetTitle(const QString& title);

    QAbstractButton* GetButton() const { return qobject_cast<QAbstractButton*>(GetView()); }

protected:
    bool Accepts(QWidget* view) const override;
};
