// A pop-up list of titles (a non-editable combo box).
#pragma once

#include "library/ui/clControl.h"

#include <QComboBox>

class clPopupList : public clControl {
public:
    clPopupList() = default;
    explicit clPopupList(QWidget* popup); // throws "clPopupList::Initialize"

    using clControl::Initialize;

    void RemoveAll();
    // Titles are unique, as the platform keeps them: adding or inserting a title that is
    // there already moves it. The optional index is where the title ends up.
    void AddItem(const char* title, i32* index = nullptr);
    void AddItem(const QString& title, i32* index = nullptr);
    void InsertItem(const char* title, i32 index);
    void InsertItem(const QString& title, i32 index);
    void RemoveAt(i32 index);
    void RemoveItem(const char* title);
    void RemoveItem(const QString& title);
    void SelectIndex(i32 index);
    bool GetSelectedIndex(i32& index) const;
    bool GetSelectedTitle(char* buffer, u32 length) const;
    QString GetSelectedTitle() const;
    // True only when an item with exactly this title (case counts) is selected afterwards.
    bool SelectTitle(const char* title);
    bool SelectTitle(const QString& title);
    bool GetItemTitle(i32 index, char* buffer, u32 length) const;
    QString GetItemTitle(i32 index) const;
    i32 GetCount() const;

    QComboBox* GetPopup() const { return qobject_cast<QComboBox*>(GetView()); }

protected:
    bool Accepts(QWidget* view) const override;
};
