/*
 * Finds, adds, changes and removes the items of a Qt menu through a handle that does not own it.
 * The Initialize overloads come down to the one taking a QMenu, so a title or index that leads to
 * no submenu fails there and leaves the earlier menu in place. Other methods resolve a title or
 * index to an action, and a null action makes them do nothing. fMenu turns null when the menu is
 * destroyed; the count is then 0 and edits have no effect. The mixed state is a property on the
 * item itself, shared by Insert, SetChecked and GetState.
 */
#include "library/ui/clMenu.h"

#include "library/core/clException.h"
#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "platform/EngineActions.h"
#include "platform/MainMenu.h"
#include "platform/WindowResources.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace {

constexpr char kMixedState[] = "mixedState";

// Qt menus have no mixed check mark: a dash where the check mark would be stands for it.
QIcon MixedMark()
{
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    // The text colour is read when the mark is drawn, so an existing mark keeps it if the palette
    // changes later.
    painter.setPen(QPen(QApplication::palette().color(QPalette::Text), 2));
    painter.drawLine(4, 8, 12, 8);
    return QIcon(mark);
}

QMenu* SubmenuOf(QAction* item)
{
    // An item without a submenu gives null just as a missing item does, so Initialize fails alike
    // for both.
    return item ? item->menu() : nullptr;
}

QAction* ItemTitled(const QMenu* menu, const QString& title)
{
    if (!menu || title.isNull())
        return nullptr;
    for (QAction* item : menu->actions()) {
        // The first match wins. A mnemonic ampersand is part of the text, so an item "&File" is
        // not found as "File".
        if (!item->isSeparator() && item->text() == title)
            return item;
    }
    return nullptr;
}

QAction* ItemAt(const QMenu* menu, i32 index)
{
    if (!menu || index < 0 || index >= menu->actions().size())
        return nullptr;
    return menu->actions().at(index);
}

QAction* MakeItem(QMenu* menu, const QString& title, const QString& selector)
{
    // The menu becomes the parent: it deletes the item with itself, and RemoveItem tells by this
    // parent which items it may delete.
    auto* item = new QAction(title, menu);
    item->setProperty(platform::ResourceProperty::Action, selector);
    // The item is also the context object, so the connection ends with it and the captured pointer
    // is not used afterwards.
    QObject::connect(
        item, &QAction::triggered, item, [item, selector] { platform::SendEngineAction(selector, item); });
    platform::KeepMark(item);
    return item;
}

} // namespace

clMenu::clMenu(QMenu* menu)
{
    if (!Initialize(menu))
        throw clException("clMenu::Initialize");
}

clMenu::clMenu(const char* title)
{
    if (!Initialize(title))
        throw clException("clMenu::Initialize");
}

clMenu::clMenu(const QString& title)
{
    if (!Initialize(title))
        throw clException("clMenu::Initialize");
}

clMenu::clMenu(i32 index)
{
    if (!Initialize(index))
        throw clException("clMenu::Initialize");
}

clMenu::clMenu(const char* title, const char* subTitle)
{
    if (!Initialize(title, subTitle))
        throw clException("clMenu::Initialize");
}

clMenu::clMenu(const QString& title, const QString& subTitle)
{
    if (!Initialize(title, subTitle))
        throw clException("clMenu::Initialize");
}

clMenu::clMenu(i32 index, i32 subIndex)
{
    if (!Initialize(index, subIndex))
        throw clException("clMenu::Initialize");
}

bool clMenu::Initialize(QMenu* menu)
{
    if (!menu)
        return false;
    fMenu = menu;
    return true;
}

bool clMenu::Initialize(const char* title)
{
    const std::optional<QString> text = UiTextFromUtf8(title);
    return text && Initialize(*text);
}

bool clMenu::Initialize(const QString& title)
{
    return Initialize(SubmenuOf(ItemTitled(platform::MainMenu(), title)));
}

bool clMenu::Initialize(i32 index)
{
    return Initialize(SubmenuOf(ItemAt(platform::MainMenu(), index)));
}

bool clMenu::Initialize(const char* title, const char* subTitle)
{
    const std::optional<QString> top = UiTextFromUtf8(title);
    const std::optional<QString> sub = UiTextFromUtf8(subTitle);
    return top && sub && Initialize(*top, *sub);
}

bool clMenu::Initialize(const QString& title, const QString& subTitle)
{
    QMenu* top = SubmenuOf(ItemTitled(platform::MainMenu(), title));
    // No check is needed between the two steps: a top that was not found is null, and ItemTitled
    // answers null for a null menu.
    return Initialize(SubmenuOf(ItemTitled(top, subTitle)));
}

bool clMenu::Initialize(i32 index, i32 subIndex)
{
    QMenu* top = SubmenuOf(ItemAt(platform::MainMenu(), index));
    return Initialize(SubmenuOf(ItemAt(top, subIndex)));
}

QAction* clMenu::FindItem(const char* title) const
{
    const std::optional<QString> text = UiTextFromUtf8(title);
    return text ? FindItem(*text) : nullptr;
}

QAction* clMenu::FindItem(const QString& title) const
{
    return ItemTitled(fMenu, title);
}

QAction* clMenu::GetItem(i32 index) const
{
    return ItemAt(fMenu, index);
}

void clMenu::SetEnabled(QAction* item, bool enable)
{
    if (item)
        item->setEnabled(enable);
}

void clMenu::SetHidden(QAction* item, bool hide)
{
    if (item)
        item->setVisible(!hide);
}

void clMenu::SetChecked(QAction* item, bool check)
{
    if (!item)
        return;
    // The mixed mark goes first. Otherwise the dash would stay as the icon and GetState, which
    // tests this property before the check mark, would go on answering -1.
    if (item->property(kMixedState).toBool()) {
        // Setting an invalid QVariant removes a dynamic property.
        item->setProperty(kMixedState, QVariant());
        item->setIcon(QIcon());
    }
    platform::SetMark(item, check);
}

void clMenu::Add(const char* title, const char* action)
{
    if (const std::optional<QString> text = UiTextFromUtf8(title))
        Add(*text, action);
}

void clMenu::Add(const QString& title, const char* action)
{
    // The count as index means append. Without a menu it is 0, and Insert then returns early.
    Insert(GetCount(), title, action);
}

void clMenu::AddSeparator()
{
    if (fMenu)
        fMenu->addSeparator();
}

void clMenu::Insert(i32 index, const char* title, const char* action, bool mixed)
{
    if (const std::optional<QString> text = UiTextFromUtf8(title))
        Insert(index, *text, action, mixed);
}

void clMenu::Insert(i32 index, const QString& title, const char* action, bool mixed)
{
    const std::optional<QString> selector = UiTextFromUtf8(action);
    if (!fMenu || title.isNull() || !selector || index < 0 || index > GetCount())
        return;
    // Made only after the checks, because a refused insert would otherwise leave an unused action
    // among the menu's children.
    QAction* item = MakeItem(fMenu, title, *selector);
    if (mixed) {
        // A mixed item shows the dash as its icon instead of a check mark, so it is not checkable.
        item->setCheckable(false);
        item->setIcon(MixedMark());
        item->setProperty(kMixedState, true);
    }
    // Having the menu as parent does not list the item; this does. At an index equal to the count
    // GetItem gives null, and Qt appends when there is no action to insert before: with 3 items,
    // index 3 puts it last.
    fMenu->insertAction(GetItem(index), item);
}

void clMenu::InsertSeparator(i32 index)
{
    if (!fMenu || index < 0 || index > GetCount())
        return;
    // A null action appends here as well.
    fMenu->insertSeparator(GetItem(index));
}

// An item may be removed from inside its own action: it is deleted later.
void clMenu::RemoveItem(QAction* item)
{
    if (!fMenu || !item)
        return;
    fMenu->removeAction(item);
    // An action with another parent is only taken out of this menu; deleting it is left to its
    // owner.
    if (item->parent() == fMenu)
        item->deleteLater();
}

void clMenu::Remove(const char* title)
{
    RemoveItem(FindItem(title));
}

void clMenu::Remove(const QString& title)
{
    RemoveItem(FindItem(title));
}

void clMenu::Remove(i32 index)
{
    RemoveItem(GetItem(index));
}

void clMenu::Remove()
{
    // In an empty menu the index is -1, for which GetItem gives null and nothing is removed.
    RemoveItem(GetItem(GetCount() - 1));
}

void clMenu::RemoveAll()
{
    if (!fMenu)
        return;
    // actions() returns a list of its own, so taking items out of the menu does not disturb the
    // loop.
    for (QAction* item : fMenu->actions())
        RemoveItem(item);
}

i32 clMenu::GetCount() const
{
    return fMenu ? static_cast<i32>(fMenu->actions().size()) : 0;
}

QString clMenu::GetTitle(i32 index) const
{
    const QAction* item = GetItem(index);
    return item ? item->text() : QString();
}

bool clMenu::GetTitle(i32 index, char* buffer, u32 length) const
{
    const QAction* item = GetItem(index);
    return item && UiCopyText(item->text(), buffer, length);
}

i32 clMenu::IndexOf(const char* title) const
{
    return IndexOf(FindItem(title));
}

i32 clMenu::IndexOf(const QString& title) const
{
    return IndexOf(FindItem(title));
}

i32 clMenu::IndexOf(const QAction* item) const
{
    if (!fMenu || !item)
        return -1;
    // The cast only matches the list's element type; the item is compared, not changed. An item of
    // another menu gives -1.
    return static_cast<i32>(fMenu->actions().indexOf(const_cast<QAction*>(item)));
}

i32 clMenu::GetState(i32 index) const
{
    const QAction* item = GetItem(index);
    if (!item)
        return 0;
    // Tested first, since a mixed item from Insert is not checkable and would otherwise count as
    // clear.
    if (item->property(kMixedState).toBool())
        return -1;
    return item->isCheckable() && item->isChecked() ? 1 : 0;
}

void SetAppMainMenu(QApplication* application, QMenu* menu)
{
    // The application only decides whether anything happens; the menu is set the same way as in
    // SetMainMenu.
    if (application)
        platform::SetMainMenu(menu);
}

void SetWindowMainMenu(clWindow* window)
{
    if (window)
        platform::SetMainMenu(platform::AttachedMenu(window->GetWindow()));
}

void SetResponderMainMenu(QObject* responder)
{
    platform::SetMainMenu(platform::AttachedMenu(responder));
}

void SetMainMenu(QMenu* menu)
{
    platform::SetMainMenu(menu);
}

void SetMainMenuFromMenu(const clMenu& menu)
{
    platform::SetMainMenu(menu.GetMenu());
}

void PopUpContextMenu(QMenu* menu, const QEvent* event, QWidget* view)
{
    if (!menu || !event || !view)
        return;
    QPoint at;
    // Both kinds of event give a screen position, which popup expects. An event of another kind
    // has no position to use, so no menu is shown.
    if (const auto* context = dynamic_cast<const QContextMenuEvent*>(event))
        at = context->globalPos();
    else if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event))
        at = mouse->globalPosition().toPoint();
    else
        return;
    // Returns at once without waiting for a choice, so the menu has to outlive this call.
    menu->popup(at);
}
