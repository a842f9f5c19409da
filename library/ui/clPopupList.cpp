/*
 * Wraps a combo box so that its items are handled by index or by exact title. The const char*
 * forms convert their text and hand over to the QString forms, doing nothing when the conversion
 * yields no value. Changes made here block the combo box's own signals, so slots connected to it
 * do not run for them. Without a combo box the calls do nothing or return an empty result.
 */
#include "library/ui/clPopupList.h"

#include "library/ui/clUiText.h"

#include <QSignalBlocker>

namespace {

int IndexOfTitle(const QComboBox* popup, const QString& title)
{
    // Gives -1 when no item has the title; callers rely on that value.
    return popup->findText(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

clPopupList::clPopupList(QWidget* popup)
{
    if (!Initialize(popup))
        Throw("clPopupList::Initialize");
}

bool clPopupList::Accepts(QWidget* view) const
{
    return qobject_cast<QComboBox*>(view) != nullptr;
}

void clPopupList::RemoveAll()
{
    if (QComboBox* popup = GetPopup()) {
        const QSignalBlocker blocker(popup);
        popup->clear();
    }
}

void clPopupList::AddItem(const char* title, i32* index)
{
    if (const std::optional<QString> value = UiTextFromUtf8(title))
        AddItem(*value, index);
}

void clPopupList::AddItem(const QString& title, i32* index)
{
    QComboBox* popup = GetPopup();
    if (!popup || title.isNull())
        return;
    // Dropping the old entry first keeps titles unique and moves a repeated one to the end: adding
    // "A" to A, B, C gives B, C, A and index 2.
    RemoveItem(title);
    {
        const QSignalBlocker blocker(popup);
        popup->addItem(title);
    }
    if (index)
        *index = IndexOfTitle(popup, title);
}

void clPopupList::InsertItem(const char* title, i32 index)
{
    if (const std::optional<QString> value = UiTextFromUtf8(title))
        InsertItem(*value, index);
}

void clPopupList::InsertItem(const QString& title, i32 index)
{
    QComboBox* popup = GetPopup();
    // An index equal to the count is allowed and appends.
    if (!popup || title.isNull() || index < 0 || index > popup->count())
        return;
    const QSignalBlocker blocker(popup);
    const int existing = IndexOfTitle(popup, title);
    if (existing >= 0) {
        popup->removeItem(existing);
        // The removal shortens the list, so an index at the old end must come down with it.
        // Inserting "A" at 3 into A, B, C leaves B, C, the index becomes 2, and the result is B,
        // C, A.
        index = std::min(index, popup->count());
    }
    popup->insertItem(index, title);
}

void clPopupList::RemoveAt(i32 index)
{
    QComboBox* popup = GetPopup();
    if (!popup || index < 0 || index >= popup->count())
        return;
    const QSignalBlocker blocker(popup);
    popup->removeItem(index);
}

void clPopupList::RemoveItem(const char* title)
{
    if (const std::optional<QString> value = UiTextFromUtf8(title))
        RemoveItem(*value);
}

void clPopupList::RemoveItem(const QString& title)
{
    // A title that is not in the list gives index -1, which RemoveAt ignores.
    if (QComboBox* popup = GetPopup(); popup && !title.isNull())
        RemoveAt(IndexOfTitle(popup, title));
}

void clPopupList::SelectIndex(i32 index)
{
    QComboBox* popup = GetPopup();
    if (!popup || index < 0 || index >= popup->count())
        return;
    const QSignalBlocker blocker(popup);
    popup->setCurrentIndex(index);
}

bool clPopupList::GetSelectedIndex(i32& index) const
{
    const QComboBox* popup = GetPopup();
    if (!popup)
        return false;
    // True means that there is a combo box, not that something is selected: with no selection the
    // index is -1.
    index = popup->currentIndex();
    return true;
}

bool clPopupList::GetSelectedTitle(char* buffer, u32 length) const
{
    const QComboBox* popup = GetPopup();
    return popup && popup->currentIndex() >= 0 && UiCopyText(popup->currentText(), buffer, length);
}

QString clPopupList::GetSelectedTitle() const
{
    const QComboBox* popup = GetPopup();
    return popup && popup->currentIndex() >= 0 ? popup->currentText() : QString();
}

bool clPopupList::SelectTitle(const char* title)
{
    const std::optional<QString> value = UiTextFromUtf8(title);
    return value && SelectTitle(*value);
}

bool clPopupList::SelectTitle(const QString& title)
{
    QComboBox* popup = GetPopup();
    if (!popup || title.isNull())
        return false;
    const int index = IndexOfTitle(popup, title);
    if (index < 0)
        return false;
    SelectIndex(index);
    // SelectIndex reports nothing back, so the current text is compared to confirm the selection.
    return popup->currentText() == title;
}

bool clPopupList::GetItemTitle(i32 index, char* buffer, u32 length) const
{
    // An index out of range comes back as a null title, which makes this form return false without
    // touching the buffer.
    const QString title = GetItemTitle(index);
    return !title.isNull() && UiCopyText(title, buffer, length);
}

QString clPopupList::GetItemTitle(i32 index) const
{
    const QComboBox* popup = GetPopup();
    if (!popup || index < 0 || index >= popup->count())
        return QString();
    return popup->itemText(index);
}

i32 clPopupList::GetCount() const
{
    const QComboBox* popup = GetPopup();
    return popup ? popup->count() : 0;
}
