// The message and prompt sheets: a text shown on a parent window, the sheet sized to the text.
#pragma once

#include "library/ui/KWBDialog.h"
#include "library/ui/clDialog.h"
#include "library/ui/clStaticText.h"

#include <QString>

#include <memory>

class QWidget;

// The outlets both sheets share: "text" (a label) and "icon" (a label for the picture).
class KWBTextSheet : public KWBDialog {
public:
    QWidget* text() const { return fText; }
    QWidget* icon() const { return fIcon; }

protected:
    void ConnectOutlets() override;

private:
    QPointer<QWidget> fText;
    QPointer<QWidget> fIcon;
};

class clTextSheet : public clSheet {
public:
    ~clTextSheet() override;

protected:
    // Loads the resource on the parent, shows the text with the picture, fits the sheet to
    // the text and runs it; false when nothing could be shown or it was not accepted.
    bool Run(std::shared_ptr<KWBTextSheet> sheetController, const char* resource, const QString& message,
        QWidget* parent, int picture);

    void OnInit() override;

private:
    void FitToText();

    std::shared_ptr<KWBTextSheet> fController;
    clStaticText fText;
    QString fMessage;
    int fPicture = 0;
};

// The window a parent stands for: a window itself, or the window a view is in.
QWidget* ParentWindowOf(QWidget* parent);
