// Labels and multi-line text displays: text the user reads but does not edit.
#pragma once

#include "library/ui/clControl.h"

class clStaticText : public clControl {
public:
    clStaticText() = default;
    explicit clStaticText(QWidget* field); // throws "clStaticText::Initialize"

    using clControl::Initialize;

    // A new label with the frame and text inside the parent view (a window: its content
    // view), shown. False without a parent or a text.
    bool Create(QWidget* parent, const clFrame& frame, const char* text);
    bool Create(QWidget* parent, const clFrame& frame, const QString& text);
    bool Create(clWindow* parent, const clFrame& frame, const char* text);
    bool Create(clWindow* parent, const clFrame& frame, const QString& text);

    void SetText(const char* text);
    void SetText(const QString& text);
    QString GetText() const; // null without a label
    bool GetText(char* buffer, u32 length) const;
    // The label takes the size of its text. A label that wraps keeps at most its width and
    // grows or shrinks in height to its lines.
    void SizeToFit();

protected:
    bool Accepts(QWidget* view) const override;
};

class clTextBox : public clControl {
public:
    clTextBox() = default;
    explicit clTextBox(QWidget* field); // throws "clTextBox::Initialize"

    using clControl::Initialize;

    void Clear();
    // A null platform string empties the box; a null UTF-8 text changes nothing and one that
    // is not UTF-8 empties it.
    void SetText(const QString& text);
    void SetText(const char* text);
    void AppendText(const char* text);
    void AppendText(const QString& text);
    bool GetText(char* buffer, u32 length) const;
    QString GetText() const;

protected:
    bool Accepts(QWidget* view) const override;
};
