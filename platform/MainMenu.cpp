#include "platform/MainMenu.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QVariant>

namespace platform {

namespace {

// The stand-in for the shared application's menu state: one per process.
struct MainMenuState {
    QPointer<QMenu> menu;
    QPointer<QMenu> help;
    QList<QPointer<QMenuBar>> bars;
};

MainMenuState& State()
{
    static MainMenuState state;
    return state;
}

constexpr char kAttachedMenu[] = "tilvoraMainMenu";
constexpr char kKeptMark[] = "tilvoraKeptMark";

// Set while the program itself sets a mark.
bool& SettingMark()
{
    static bool setting = false;
    return setting;
}

void SetCheckedByProgram(QAction* item, bool checked)
{
    const bool outer = SettingMark();
    SettingMark() = true;
    item->setChecked(checked);
    SettingMark() = outer;
}

// The bar keeps the root's own actions: items shown, hidden, enabled or retitled in the main
// menu change in every bar at once.
void Fill(QMenuBar* bar, QMenu* menu)
{
    for (QAction* action : bar->actions())
        bar->removeAction(action);
    if (menu)
        bar->addActions(menu->actions());
}

} // namespace

QMenu* MainMenu()
{
    return State().menu;
}

void SetMainMenu(QMenu* menu)
{
    if (!menu)
        return;
    KeepMarks(menu);
    MainMenuState& state = State();
    state.menu = menu;
    state.bars.removeAll(nullptr);
    for (const QPointer<QMenuBar>& bar : state.bars)
        Fill(bar, menu);
}

void KeepMark(QAction* item)
{
    if (!item || item->property(kKeptMark).toBool())
        return;
    item->setProperty(kKeptMark, true);
    // toggled comes before triggered: the mark is back before any handler of the choice runs.
    QObject::connect(item, &QAction::toggled, item, [item](bool checked) {
        if (!SettingMark())
            SetCheckedByProgram(item, !checked);
    });
}

void KeepMarks(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* item : menu->actions()) {
        KeepMark(item);
        if (QMenu* submenu = item->menu(); submenu && submenu != menu)
            KeepMarks(submenu);
    }
}

void SetMark(QAction* item, bool checked)
{
    if (!item)
        return;
    KeepMark(item);
    item->setCheckable(true);
    SetCheckedByProgram(item, checked);
}

QMenu* HelpMenu()
{
    return State().help;
}

void SetHelpMenu(QMenu* menu)
{
    State().help = menu;
}

void AddMainMenuBar(QMenuBar* bar)
{
    MainMenuState& state = State();
    if (!bar || state.bars.contains(bar))
        return;
    state.bars.append(bar);
    Fill(bar, state.menu);
}

void RemoveMainMenuBar(QMenuBar* bar)
{
    if (!bar)
        return;
    State().bars.removeAll(bar);
    Fill(bar, nullptr);
}

QMenu* AttachedMenu(const QObject* owner)
{
    return owner ? qobject_cast<QMenu*>(owner->property(kAttachedMenu).value<QObject*>()) : nullptr;
}

void AttachMenu(QObject* owner, QMenu* menu)
{
    if (owner)
        owner->setProperty(kAttachedMenu, QVariant::fromValue<QObject*>(menu));
}

} // namespace platform
