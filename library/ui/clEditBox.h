// An editable one-line text field.
#pragma once

#include "library/ui/clControl.h"

#include <QLineEdit>

class clEditBox : public clControl {
public:
    clEditBox() = default;
    explicit clEditBox(QWidget* field); // throws "clEditBox::Initialize"

    using clControl::Initialize;

    void Clear();
    void SetText(const char* text);
    void SetText(const QString& text);
    void SetInt(i32 value);
    void SetInt(u32 value);
    bool GetText(char* buffer, u32 length) const;
    QString GetText() const; // null without a field
    // The leading integer of the text, as the platform reads it (0 for none, saturated).
    bool GetInt(i32& value) const;
    bool GetInt(u32& value) const;
    // The longest text, in UTF-8 bytes, the caller keeps: the field takes no more (a paste is
    // cut to it), so nothing is cut later without a word. Copies into buffers are cut in any case.
    void SetMaxLength(i32 length);
    i32 GetMaxLength() const { return fMaxLength; }
    // From now on the field takes only numbers.
    void SetNumberFormatter();

    QLineEdit* GetField() const { return qobject_cast<QLineEdit*>(GetView()); }

protected:
    bool Accepts(QWidget* view) const override;

private:
    i32 fMaxLength = 0;
};
