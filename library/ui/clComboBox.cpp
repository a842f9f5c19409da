/*
 * Presents a QComboBox as a list of texts that the program edits and selects by value or by index.
 * The UTF-8 overloads convert their argument and hand it to the QString overloads, which do the
 * work. The widget is fetched anew through GetCombo on each use, so an unbound wrapper does
 * nothing or answers false, null or zero. Changes are made with the combo's signals blocked, so
 * handlers connected to it do not run for them.
 */
#include "library/ui/clComboBox.h"

#include "library/ui/clUiText.h"

#include <QSignalBlocker>

namespace {

int IndexOfValue(const QComboBox* combo, const QString& value)
{
    // Answers the first match, or -1 when there is none: RemoveAt ignores that value, and
    // SelectItem uses it to clear the selection.
    return combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

clComboBox::clComboBox(QWidget* combo)
{
    if (!Initialize(combo))
        Throw("clComboBox::Initialize");
}

bool clComboBox::Accepts(QWidget* view) const
{
    return qobject_cast<QComboBox*>(view) != nullptr;
}

void clComboBox::RemoveAll()
{
    if (QComboBox* combo = GetCombo()) {
        const QSignalBlocker blocker(combo);
        combo->clear();
    }
}

bool clComboBox::AddItem(const char* value, i32* index)
{
    const std::optional<QString> text = UiTextFromUtf8(value);
    return text && AddItem(*text, index);
}

bool clComboBox::AddItem(const QString& value, i32* index)
{
    QComboBox* combo = GetCombo();
    if (!combo || value.isNull())
        return false;
    {
        const QSignalBlocker blocker(combo);
        combo->addItem(value);
    }
    // The lookup is by text, so a duplicate reports its first occurrence: adding "A" to the items
    // A, B stores 0, though the new item stands at 2.
    if (index)
        *index = IndexOfValue(combo, value);
    return true;
}

bool clComboBox::InsertItem(const char* value, i32 index)
{
    const std::optional<QString> text = UiTextFromUtf8(value);
    return text && InsertItem(*text, index);
}

bool clComboBox::InsertItem(const QString& value, i32 index)
{
    QComboBox* combo = GetCombo();
    // An index equal to the count appends, so three items allow 0 to 3. A null text is refused, an
    // empty one is not.
    if (!combo || value.isNull() || index < 0 || index > combo->count())
        return false;
    const QSignalBlocker blocker(combo);
    combo->insertItem(index, value);
    return true;
}

void clComboBox::RemoveItem(const char* value)
{
    if (const std::optional<QString> text = UiTextFromUtf8(value))
        RemoveItem(*text);
}

void clComboBox::RemoveItem(const QString& value)
{
    if (QComboBox* combo = GetCombo(); combo && !value.isNull())
        RemoveAt(IndexOfValue(combo, value));
}

void clComboBox::RemoveAt(i32 index)
{
    QComboBox* combo = GetCombo();
    if (!combo || index < 0 || index >= combo->count())
        return;
    const QSignalBlocker blocker(combo);
    combo->removeItem(index);
}

bool clComboBox::SelectItem(const char* value)
{
    const std::optional<QString> text = UiTextFromUtf8(value);
    return text && SelectItem(*text);
}

bool clComboBox::SelectItem(const QString& value)
{
    QComboBox* combo = GetCombo();
    if (!combo || value.isNull())
        return false;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(IndexOfValue(combo, value));
    // The current index is -1 when no item matched, so the answer tells whether an item is now
    // selected.
    return combo->currentIndex() >= 0;
}

bool clComboBox::SelectIndex(i32 index)
{
    QComboBox* combo = GetCombo();
    if (!combo || index < 0 || index >= combo->count())
        return false;
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(index);
    return true;
}

bool clComboBox::GetText(char* buffer, u32 length) const
{
    const QComboBox* combo = GetCombo();
    return combo && UiCopyText(combo->currentText(), buffer, length);
}

QString clComboBox::GetText() const
{
    const QComboBox* combo = GetCombo();
    return combo ? combo->currentText() : QString();
}

bool clComboBox::GetItemText(i32 index, char* buffer, u32 length) const
{
    const QString value = GetItem(index);
    // GetItem answers null for a bad index or without a combo, and the buffer is then left alone.
    return !value.isNull() && UiCopyText(value, buffer, length);
}

QString clComboBox::GetItem(i32 index) const
{
    const QComboBox* combo = GetCombo();
    if (!combo || index < 0 || index >= combo->count())
        return QString();
    return combo->itemText(index);
}

i32 clComboBox::GetCount() const
{
    const QComboBox* combo = GetCombo();
    return combo ? combo->count() : 0;
}
