/*
 * Holds one platform touch bar and fills it from the answers of a subclass. Create makes the bar
 * and asks the virtual methods for its identifiers; items are then looked up in the bar by
 * identifier and changed in place. Without a bar, the lookups and setters do nothing, so Create
 * has to come before SetDelegate.
 */
#include "library/ui/clTouchBar.h"

#include "library/ui/clPicture.h"
#include "library/ui/clUiText.h"

clTouchBar::~clTouchBar() = default;

std::unique_ptr<platform::TouchBarItem> clTouchBar::MakeItemForIdentifier(const QString& identifier)
{
    (void)identifier;
    return nullptr;
}

// The bar is replaced, so a delegate set on the previous one has to be set again. The virtual
// methods write straight into the new bar's lists, and therefore run after it exists.
bool clTouchBar::Create(const QString& customizationIdentifier, bool automaticCustomizeMenuItem)
{
    touchBar = std::make_unique<platform::TouchBar>();
    if (!customizationIdentifier.isEmpty())
        touchBar->customizationIdentifier = customizationIdentifier;
    platform::TouchBar::SetAutomaticCustomizeMenuItemEnabled(automaticCustomizeMenuItem);
    DefaultItemIdentifiers(touchBar->defaultItemIdentifiers);
    touchBar->principalItemIdentifier = PrincipalItemIdentifier();
    touchBar->escapeKeyReplacementItemIdentifier = EscapeItemIdentifier();
    AllowedItemIdentifiers(touchBar->customizationAllowedItemIdentifiers);
    RequiredItemIdentifiers(touchBar->customizationRequiredItemIdentifiers);
    return true;
}

bool clTouchBar::Create(const char* customizationIdentifier, bool automaticCustomizeMenuItem)
{
    std::optional<QString> text = UiTextFromUtf8(customizationIdentifier);
    // Text that does not convert returns false before the other form runs, so a bar held earlier
    // stays as it was.
    return text && Create(*text, automaticCustomizeMenuItem);
}

void clTouchBar::Destroy()
{
    touchBar.reset();
}

void clTouchBar::SetDelegate(platform::TouchBarDelegate* delegate)
{
    if (touchBar)
        touchBar->SetDelegate(delegate);
}

bool clTouchBar::IsVisible() const
{
    return touchBar && touchBar->IsVisible();
}

platform::TouchBarItem* clTouchBar::FindItem(const QString& identifier) const
{
    return touchBar && !identifier.isEmpty() ? touchBar->ItemForIdentifier(identifier) : nullptr;
}

std::unique_ptr<platform::TouchBarItem> clTouchBar::CreateButtonItem(const QString& identifier,
    const QString& imagePath, const QString& label, const QString& action, bool enabled)
{
    // The label is tested with isNull, the others with isEmpty: an empty but non-null label is
    // accepted, while an empty identifier, path or action is not.
    if (identifier.isEmpty() || imagePath.isEmpty() || label.isNull() || action.isEmpty())
        return nullptr;
    auto item = std::make_unique<platform::TouchBarItem>();
    item->identifier = identifier;
    item->image = LoadPicture(imagePath);
    item->customizationLabel = label;
    item->action = action;
    item->enabled = enabled;
    return item;
}

// An unknown identifier or an empty path leaves the item's present picture alone.
void clTouchBar::SetItemImage(const QString& identifier, const QString& imagePath)
{
    platform::TouchBarItem* item = FindItem(identifier);
    if (item && !imagePath.isEmpty())
        item->image = LoadPicture(imagePath);
}

void clTouchBar::EnableItem(const QString& identifier, bool enabled)
{
    if (platform::TouchBarItem* item = FindItem(identifier))
        item->enabled = enabled;
}
