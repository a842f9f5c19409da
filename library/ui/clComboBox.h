// An editable combo box whose items are texts.
#pragma once

#include "library/ui/clControl.h"

#include <QComboBox>

class clComboBox : public clControl {
public:
    clComboBox() = default;
    explicit clComboBox(QWidget* combo); // throws "clComboBox::Initialize"

    using clControl::Initialize;

    void RemoveAll();
    bool AddItem(const char* value, i32* index = nullptr);
    bool AddItem(const QString& value, i32* index = nullptr);
    bool InsertItem(const char* value, i32 index);
    bool InsertItem(const QString& value, i32 index);
    void RemoveItem(const char* value);
    void RemoveItem(const QString& value);
    void RemoveAt(i32 index);
    // Selects the first item with the value; a value that no item has clears the selection.
    bool SelectItem(const char* value);
    bool SelectItem(const QString& value);
    bool SelectIndex(i32 index);
    bool GetText(char* buffer, u32 length) const;
    QString GetText() const;
    bool GetItemText(i32 index, char* buffer, u32 length) const;
    QString GetItem(i32 index) const; // null outside the items
    i32 GetCount() const;

    QComboBox* GetCombo() const { return qobject_cast<QComboBox*>(GetView()); }

protected:
    bool Accepts(QWidget* view) const override;
};
