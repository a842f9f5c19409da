/*
 * Keeps a touch bar's items in memory, makes them on first request and sends their actions.
 * ItemForIdentifier asks the delegate once per item and then answers from the map, which owns the
 * items.
 */
#include "platform/TouchBar.h"

#include "platform/EngineActions.h"

namespace platform {

namespace {

bool& CustomizeMenuItemEnabled()
{
    static bool enabled = false;
    return enabled;
}

} // namespace

bool TouchBarItem::Press()
{
    return enabled && SendEngineAction(action, nullptr);
}

TouchBarItem* TouchBar::ItemForIdentifier(const QString& identifier)
{
    if (const auto found = fItems.find(identifier); found != fItems.end())
        return found->second.get();
    // Only an item not yet made is checked against the lists; one already made is returned even
    // after its identifier has left them.
    const bool shown = defaultItemIdentifiers.contains(identifier) || principalItemIdentifier == identifier
        || escapeKeyReplacementItemIdentifier == identifier;
    if (!shown || !fDelegate)
        return nullptr;
    std::unique_ptr<TouchBarItem> item = fDelegate->MakeItemForIdentifier(identifier);
    // A refusal isn't stored, so the delegate is asked again next time.
    if (!item)
        return nullptr;
    item->identifier = identifier;
    return fItems.emplace(identifier, std::move(item)).first->second.get();
}

void TouchBar::SetAutomaticCustomizeMenuItemEnabled(bool enabled)
{
    CustomizeMenuItemEnabled() = enabled;
}

bool TouchBar::AutomaticCustomizeMenuItemEnabled()
{
    return CustomizeMenuItemEnabled();
}

} // namespace platform
