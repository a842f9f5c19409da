/*
 * Drives a QTabWidget by index or by identifier and converts UTF-8 arguments on the way in. The
 * widget is not owned: the pointer clears itself when Qt deletes it, GetCount then returns 0, and
 * the index checks against that count also keep the calls off a missing widget. Selecting by
 * identifier looks up the index first and then follows the same path as selecting by index.
 */
#include "library/ui/clTabControl.h"

#include "library/core/clException.h"
#include "library/ui/clUiText.h"

namespace {

constexpr char kIdentifierProperty[] = "identifier";
// Marks the pages InsertTab made, which go with their tab.
constexpr char kMadeProperty[] = "madeByTabControl";

} // namespace

clTabControl::clTabControl(QTabWidget* tabView)
{
    if (!Initialize(tabView))
        throw clException("clTabControl::Initialize");
}

clTabControl::~clTabControl() = default;

bool clTabControl::Initialize(QTabWidget* tabView)
{
    if (!tabView)
        return false;
    fTabView = tabView;
    return true;
}

bool clTabControl::Initialize(QWidget* tabView)
{
    // A widget of another class casts to null, so the call fails and the tab view set earlier
    // stays in use.
    return Initialize(qobject_cast<QTabWidget*>(tabView));
}

u32 clTabControl::GetCount() const
{
    return fTabView ? static_cast<u32>(fTabView->count()) : 0;
}

QString clTabControl::IdentifierOf(const QWidget* tabItem)
{
    if (!tabItem)
        return QString();
    // A property that is set wins over the object name, even if its text is empty.
    const QVariant identifier = tabItem->property(kIdentifierProperty);
    return identifier.isValid() ? identifier.toString() : tabItem->objectName();
}

void clTabControl::InsertTab(u32 index, const QString& text)
{
    if (!fTabView || text.isNull())
        return;
    auto* page = new QWidget;
    page->setObjectName(text);
    page->setProperty(kIdentifierProperty, text);
    page->setProperty(kMadeProperty, true);
    // With three tabs, index 1 inserts before the second tab, while 3 or 7 both append at position
    // 3.
    const int at = index >= GetCount() ? fTabView->count() : static_cast<int>(index);
    fTabView->insertTab(at, page, text);
}

void clTabControl::InsertTab(u32 index, const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        InsertTab(index, *value);
}

void clTabControl::RemoveTab(u32 index)
{
    if (index >= GetCount())
        return;
    // The page is fetched first because removeTab only takes it out of the widget without deleting
    // it, and afterwards the index means the next tab.
    QWidget* page = fTabView->widget(static_cast<int>(index));
    fTabView->removeTab(static_cast<int>(index));
    // Pages of our own making go with their tab; a resource's pages stay with their window.
    if (page && page->property(kMadeProperty).toBool())
        page->deleteLater();
}

void clTabControl::RemoveAll()
{
    // Each removal moves the remaining tabs down by one, so index 0 is valid until none are left.
    while (GetCount() > 0)
        RemoveTab(0);
}

void clTabControl::SelectIndex(u32 index)
{
    if (index < GetCount())
        fTabView->setCurrentIndex(static_cast<int>(index));
}

void clTabControl::SelectIdentifier(const QString& identifier)
{
    // An unknown identifier leaves the selection as it is.
    const i32 index = GetIndex(identifier);
    if (index >= 0)
        SelectIndex(static_cast<u32>(index));
}

void clTabControl::SelectIdentifier(const char* identifier)
{
    if (std::optional<QString> value = UiTextFromUtf8(identifier))
        SelectIdentifier(*value);
}

u32 clTabControl::GetSelectedIndex() const
{
    // The value returned for no selection is above any possible count, so handing it to
    // SelectIndex or RemoveTab does nothing.
    if (!fTabView || fTabView->currentIndex() < 0)
        return 0xFFFFFFFFu;
    return static_cast<u32>(fTabView->currentIndex());
}

void clTabControl::SetLabel(u32 index, const QString& text)
{
    if (index < GetCount() && !text.isNull())
        fTabView->setTabText(static_cast<int>(index), text);
}

void clTabControl::SetLabel(u32 index, const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        SetLabel(index, *value);
}

void clTabControl::GetLabel(u32 index, char* destination, u32 length) const
{
    // For an index out of range the destination is not written at all.
    if (index < GetCount())
        UiCopyText(GetLabel(index), destination, length);
}

QString clTabControl::GetLabel(u32 index) const
{
    return index < GetCount() ? fTabView->tabText(static_cast<int>(index)) : QString();
}

i32 clTabControl::GetIndex(const QString& identifier) const
{
    if (!fTabView || identifier.isNull())
        return -1;
    // The search runs from the first tab, so when two tabs share an identifier the lower index is
    // found.
    for (int i = 0; i < fTabView->count(); ++i) {
        if (IdentifierOf(fTabView->widget(i)) == identifier)
            return i;
    }
    return -1;
}

i32 clTabControl::GetIndex(const char* identifier) const
{
    std::optional<QString> value = UiTextFromUtf8(identifier);
    return value ? GetIndex(*value) : -1;
}

void clTabControl::Redraw()
{
    // repaint draws before it returns, where update would wait for the event loop.
    if (fTabView)
        fTabView->repaint();
}
