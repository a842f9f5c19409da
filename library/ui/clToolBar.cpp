/*
 * Turns a list of identifiers into the actions of a window's toolbar, and keeps that list and the
 * bar's visibility in the preferences. clToolBar makes the KWBToolBar and names itself as its
 * delegate; the bar then asks it which identifiers exist and for an action for each. A new
 * arrangement passes through SetItemIdentifiers, which filters it, shows it, saves it and tells
 * the wrapper, while Rebuild restores the saved one without writing anything. Each arrangement
 * gets new actions, so enable states are kept by identifier in fEnabled, and callers should look
 * an item up again instead of holding on to its action. An action's object name is its identifier;
 * lookup and saving both rely on it.
 */
#include "library/ui/clToolBar.h"

#include "library/core/clException.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clPicture.h"
#include "library/ui/clToolBarCustomizer.h"
#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "platform/EngineActions.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

// A saved arrangement longer than this is damaged; it is ignored.
constexpr i32 kMaximumSavedItems = 256;

// The bar makes these three itself without asking the wrapper. They may repeat in an arrangement,
// and Show does not record an enable state for them.
bool IsStandard(const QString& identifier)
{
    return identifier == QLatin1String(kToolbarSpaceItemIdentifier)
        || identifier == QLatin1String(kToolbarFlexibleSpaceItemIdentifier)
        || identifier == QLatin1String(kToolbarSeparatorItemIdentifier);
}

// Whatever is not one of the two spaces gets "Separator", so a caller with another identifier must
// replace the answer, as RunCustomizationPalette does.
QString StandardLabel(const QString& identifier)
{
    if (identifier == QLatin1String(kToolbarSpaceItemIdentifier))
        return QStringLiteral("Space");
    if (identifier == QLatin1String(kToolbarFlexibleSpaceItemIdentifier))
        return QStringLiteral("Flexible Space");
    return QStringLiteral("Separator");
}

// Save and SavedIdentifiers both take the entry names from here, counted from 0: the third item is
// "TB Item 2".
QByteArray ItemName(int index)
{
    return "TB Item " + QByteArray::number(index);
}

} // namespace

KWBToolBar::KWBToolBar(const QString& identifier)
    : fIdentifier(identifier)
{
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
}

KWBToolBar::~KWBToolBar()
{
    toolbar_ = nullptr;
}

QStringList KWBToolBar::AllowedItemIdentifiers() const
{
    QStringList identifiers;
    if (toolbar_)
        toolbar_->AllowedItemIdentifiers(identifiers);
    return identifiers;
}

QStringList KWBToolBar::DefaultItemIdentifiers() const
{
    QStringList identifiers;
    if (toolbar_)
        toolbar_->DefaultItemIdentifiers(identifiers);
    return identifiers;
}

QStringList KWBToolBar::SelectableItemIdentifiers() const
{
    QStringList identifiers;
    if (toolbar_)
        toolbar_->SelectableItemIdentifiers(identifiers);
    return identifiers;
}

QStringList KWBToolBar::ItemIdentifiers() const
{
    QStringList identifiers;
    for (const QAction* action : actions())
        identifiers.append(action->objectName());
    return identifiers;
}

// Filters a list while keeping its order. If the wrapper knows A and the space but not B, then
// space, A, B, A, space becomes space, A, space.
QStringList KWBToolBar::Allowed(const QStringList& identifiers) const
{
    // Default items count as allowed, so a wrapper need not list them twice. A separator gets no
    // exception: it stays only if the wrapper names it in one of the two lists.
    const QStringList allowed = AllowedItemIdentifiers() + DefaultItemIdentifiers();
    QStringList kept;
    for (const QString& identifier : identifiers) {
        if (!allowed.contains(identifier))
            continue;
        if (!IsStandard(identifier) && kept.contains(identifier))
            continue;
        kept.append(identifier);
    }
    return kept;
}

void KWBToolBar::Show(const QStringList& identifiers)
{
    // The old items go on a later turn: one of them may be sending its action right now.
    const QList<QAction*> old = actions();
    // Read before the bar is emptied, so a state set directly on an action, without EnableItem,
    // also carries over to its replacement.
    for (const QAction* action : old) {
        if (!IsStandard(action->objectName()))
            fEnabled.insert(action->objectName(), action->isEnabled());
    }
    // This takes the actions off the bar but does not delete them; the loop below does that for
    // the ones the bar owns.
    clear();
    for (QAction* action : old) {
        if (action->parent() == this)
            action->deleteLater();
    }
    for (const QString& identifier : identifiers) {
        QAction* action = nullptr;
        if (identifier == QLatin1String(kToolbarSeparatorItemIdentifier)) {
            action = addSeparator();
        } else if (IsStandard(identifier)) {
            auto* space = new QWidget;
            const bool flexible = identifier == QLatin1String(kToolbarFlexibleSpaceItemIdentifier);
            space->setSizePolicy(
                flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
            // A bare widget has no size of its own, so the minimum is what gives the fixed space
            // its 16 pixels; the flexible one grows from there.
            space->setMinimumWidth(16);
            action = addWidget(space);
        } else if (toolbar_) {
            // When the wrapper returns no item, the identifier is passed over. Since Save reads
            // the bar and not the requested list, it then drops out of the saved arrangement too.
            std::unique_ptr<QAction> item = toolbar_->ItemForItemIdentifier(identifier);
            if (!item)
                continue;
            item->setObjectName(identifier);
            // With no remembered state, the item keeps whatever the wrapper gave it.
            if (const auto known = fEnabled.constFind(identifier); known != fEnabled.constEnd())
                item->setEnabled(*known);
            action = item.release();
            // addAction does not take ownership, so the bar becomes the parent here. The parent
            // also marks the action for deletion at the next Show and lets EnableItem find the
            // bar.
            action->setParent(this);
            addAction(action);
        }
        // Separators and spaces get their identifier here; without it they would be missing from
        // lookup and would be saved as empty names.
        if (action)
            action->setObjectName(identifier);
    }
    // This comes last because adding the actions has made new buttons, which start with their own
    // focus policy.
    KeepKeysOffButtons();
}

void KWBToolBar::KeepKeysOffButtons()
{
    // A pressed toolbar button must not take the keyboard: the game's Return and Space would
    // press it again. The overflow button counts too.
    for (QToolButton* button : findChildren<QToolButton*>())
        button->setFocusPolicy(Qt::NoFocus);
}

// The order matters: Save reads the actions Show has just made, and OnItemsRebuilt comes last so
// that the wrapper finds the new actions when it sets their states.
void KWBToolBar::SetItemIdentifiers(const QStringList& identifiers)
{
    Show(Allowed(identifiers));
    if (autosavesConfiguration)
        Save();
    if (toolbar_)
        toolbar_->OnItemsRebuilt();
}

void KWBToolBar::RememberEnabled(const QString& identifier, bool enabled)
{
    if (!identifier.isEmpty())
        fEnabled.insert(identifier, enabled);
}

// A saved arrangement of no items counts as saved and gives an empty bar, not the default one.
// Saved names are filtered because the wrapper may no longer know them.
void KWBToolBar::Rebuild()
{
    bool saved = false;
    bool shown = true;
    const QStringList identifiers = SavedIdentifiers(saved, shown);
    Show(saved ? Allowed(identifiers) : DefaultItemIdentifiers());
    setVisible(shown);
}

// Spaces and separators can repeat; for those the first one on the bar is returned.
QAction* KWBToolBar::ItemAction(const QString& identifier) const
{
    for (QAction* action : actions()) {
        if (action->objectName() == identifier)
            return action;
    }
    return nullptr;
}

// For deliberate changes, which are saved at once. Rebuild and AttachWindow call setVisible
// directly, so restoring or moving the bar writes nothing.
void KWBToolBar::SetShown(bool shown)
{
    setVisible(shown);
    if (autosavesConfiguration)
        Save();
}

bool KWBToolBar::RunCustomizationPalette()
{
    if (!allowsUserCustomization || !toolbar_)
        return false;
    clToolBarCustomizer::Entries entries;
    // The allowed and default lists may overlap; each identifier is offered once, at its first
    // place.
    QStringList listed;
    for (const QString& identifier : AllowedItemIdentifiers() + DefaultItemIdentifiers()) {
        if (listed.contains(identifier))
            continue;
        listed.append(identifier);
        QString label = StandardLabel(identifier);
        if (!IsStandard(identifier)) {
            // This item is made just to read its label and is destroyed at the end of the pass, so
            // ItemForItemIdentifier also runs for items that never reach the bar.
            std::unique_ptr<QAction> item = toolbar_->ItemForItemIdentifier(identifier);
            if (!item)
                continue;
            // The label is the palette label if set, else the item's text, else the bare
            // identifier, so no row is blank for want of a label.
            label = item->property(kPaletteLabelProperty).toString();
            if (label.isEmpty())
                label = item->text().isEmpty() ? identifier : item->text();
        }
        entries.emplace_back(identifier, label);
    }
    clToolBarCustomizer dialog(std::move(entries), ItemIdentifiers(), DefaultItemIdentifiers(), window());
    if (!dialog.Run())
        return false;
    SetItemIdentifiers(dialog.Identifiers());
    return true;
}

void KWBToolBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (!allowsUserCustomization)
        return QToolBar::contextMenuEvent(event);
    // A pop-up, not a nested loop: the dialog it opens runs in a modal session of its own.
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to outlive this call and free itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("Customize Toolbar…"), this, [this] { RunCustomizationPalette(); });
    menu->popup(event->globalPos());
}

// An identifier "Game\Main" gives "NSToolbar Configuration Game_Main". Identifiers that differ
// only in a backslash and an underscore therefore share one arrangement.
QString KWBToolBar::PreferencesPath() const
{
    // One top-level dictionary per toolbar; a backslash would open a deeper level.
    QString name = fIdentifier;
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("NSToolbar Configuration ") + name;
}

// Reports the list and the visibility separately: with a count out of range, saved stays false and
// the default items are used, but the stored visibility still applies.
QStringList KWBToolBar::SavedIdentifiers(bool& saved, bool& shown) const
{
    saved = false;
    shown = true;
    clPrefKey key;
    if (!key.OpenKey(PreferencesPath()))
        return {};
    // -1 lies outside the accepted range and so stands for nothing saved, whereas 0 is a valid,
    // empty arrangement.
    i32 count = -1;
    key.GetInt("TB Item Count", count);
    key.GetBool("TB Is Shown", shown);
    QStringList identifiers;
    if (count >= 0 && count <= kMaximumSavedItems) {
        saved = true;
        for (i32 i = 0; i < count; ++i) {
            // Whatever is read here still has to pass Allowed in Rebuild, so a name the wrapper
            // does not list is dropped there.
            char buffer[256] = "";
            key.GetString(ItemName(i).constData(), buffer, sizeof buffer);
            identifiers.append(QString::fromUtf8(buffer));
        }
    }
    key.Close();
    return identifiers;
}

void KWBToolBar::Save() const
{
    clPrefKey key;
    if (!key.CreateKey(PreferencesPath()))
        return;
    const QStringList identifiers = ItemIdentifiers();
    for (int i = 0; i < identifiers.size(); ++i)
        key.SetString(ItemName(i).constData(), identifiers[i].toUtf8().constData());
    // The count limits what is read back: after a change from five items to three, entries 3 and 4
    // play no part.
    key.SetInt("TB Item Count", static_cast<i32>(identifiers.size()));
    // isHidden tells whether the bar itself was hidden. isVisible would also be false while its
    // window is not on screen, and would save a shown bar as hidden.
    key.SetBool("TB Is Shown", !isHidden());
    key.Close();
}

// During this constructor virtual calls reach clToolBar's own methods, and Create asks for the
// items at once. A derived class with its own items should use the default constructor and call
// Create itself.
clToolBar::clToolBar(const QString& identifier, QWidget* window)
{
    if (!Create(identifier, window))
        throw clException("clToolBar::Create");
}

clToolBar::clToolBar(const char* identifier, QWidget* window)
{
    if (!Create(identifier, window))
        throw clException("clToolBar::Create");
}

clToolBar::clToolBar(const char* identifier, clWindow* window)
{
    if (!Create(identifier, window))
        throw clException("clToolBar::Create");
}

clToolBar::~clToolBar()
{
    Release();
}

// Does nothing when the bar is already gone, for instance deleted along with its window; the
// QPointer is null by then.
void clToolBar::Release()
{
    if (!toolbar)
        return;
    // The link is cut first so that the bar asks nothing more of a wrapper that may be in its
    // destructor.
    toolbar->setToolbar(nullptr);
    if (auto* main = qobject_cast<QMainWindow*>(window.data()))
        main->removeToolBar(toolbar);
    delete toolbar.data();
    toolbar = nullptr;
    window = nullptr;
}

void clToolBar::AllowedItemIdentifiers(QStringList& identifiers)
{
    identifiers.append(QString::fromLatin1(kToolbarSpaceItemIdentifier));
    identifiers.append(QString::fromLatin1(kToolbarFlexibleSpaceItemIdentifier));
}

// The base class shows one flexible space, which looks like an empty bar; derived classes add the
// real items.
void clToolBar::DefaultItemIdentifiers(QStringList& identifiers)
{
    identifiers.append(QString::fromLatin1(kToolbarFlexibleSpaceItemIdentifier));
}

std::unique_ptr<QAction> clToolBar::ItemForItemIdentifier(const QString& identifier)
{
    auto item = std::make_unique<QAction>();
    item->setObjectName(identifier);
    return item;
}

// An empty identifier fails before Release, so an existing bar survives it. Otherwise a second
// call replaces the first bar. Without a window the bar is still made, and AttachWindow can place
// it later.
bool clToolBar::Create(const QString& identifier, QWidget* window)
{
    if (identifier.isEmpty())
        return false;
    Release();
    toolbar = new KWBToolBar(identifier);
    // This must come before Rebuild: without a delegate the allowed and default lists are empty,
    // and so would the bar be.
    toolbar->setToolbar(this);
    toolbar->allowsUserCustomization = true;
    toolbar->autosavesConfiguration = true;
    toolbar->Rebuild();
    if (window)
        AttachWindow(window);
    return true;
}

bool clToolBar::Create(const char* identifier, QWidget* window)
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text && Create(*text, window);
}

bool clToolBar::Create(const char* identifier, clWindow* window)
{
    return Create(identifier, window ? window->GetWindow() : nullptr);
}

bool clToolBar::Create(const QString& identifier, clWindow* window)
{
    return Create(identifier, window ? window->GetWindow() : nullptr);
}

// A main window gets the bar in its top area, and a window with a box layout gets it as the first
// entry. In any other window it is a plain child that no layout positions.
void clToolBar::Place(KWBToolBar* bar, QWidget* window)
{
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        main->addToolBar(Qt::TopToolBarArea, bar);
        return;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) {
        box->insertWidget(0, bar);
        return;
    }
    bar->setParent(window);
}

void clToolBar::AttachWindow(QWidget* target)
{
    if (!toolbar || !target)
        return;
    // Any widget inside the window will do as the target; asking again for the current window
    // changes nothing.
    target = target->window();
    if (window == target)
        return;
    if (auto* main = qobject_cast<QMainWindow*>(window.data()))
        main->removeToolBar(toolbar);
    // Changing a widget's parent hides it, so the state is read before Place and set again
    // afterwards.
    const bool shown = !toolbar->isHidden();
    window = target;
    Place(toolbar, target);
    toolbar->setVisible(shown);
}

void clToolBar::AttachWindow(clWindow* target)
{
    if (target)
        AttachWindow(target->GetWindow());
}

void clToolBar::Show()
{
    if (toolbar)
        toolbar->SetShown(true);
}

void clToolBar::Hide()
{
    if (toolbar)
        toolbar->SetShown(false);
}

bool clToolBar::IsVisible() const
{
    return toolbar && !toolbar->isHidden();
}

// Searches the whole top-level window the widget belongs to, at any depth, and answers nullptr
// when it holds no such bar.
static KWBToolBar* ToolBarOf(QWidget* window)
{
    return window ? window->window()->findChild<KWBToolBar*>() : nullptr;
}

void clToolBar::Show(QWidget* window)
{
    if (KWBToolBar* bar = ToolBarOf(window))
        bar->SetShown(true);
}

void clToolBar::Hide(QWidget* window)
{
    if (KWBToolBar* bar = ToolBarOf(window))
        bar->SetShown(false);
}

bool clToolBar::IsVisible(QWidget* window)
{
    KWBToolBar* bar = ToolBarOf(window);
    return bar && !bar->isHidden();
}

void clToolBar::Show(clWindow* window)
{
    Show(window ? window->GetWindow() : nullptr);
}
void clToolBar::Hide(clWindow* window)
{
    Hide(window ? window->GetWindow() : nullptr);
}
bool clToolBar::IsVisible(clWindow* window)
{
    return IsVisible(window ? window->GetWindow() : nullptr);
}

// Finds items now on the bar; one the user has taken off gives nullptr, so callers must expect
// that.
QAction* clToolBar::FindItem(const QString& identifier) const
{
    return toolbar && !identifier.isEmpty() ? toolbar->ItemAction(identifier) : nullptr;
}

QAction* clToolBar::FindItem(const char* identifier) const
{
    std::optional<QString> text = UiTextFromUtf8(identifier);
    return text ? FindItem(*text) : nullptr;
}

std::unique_ptr<QAction> clToolBar::CreateItem(const QString& identifier, const QString& action)
{
    if (identifier.isEmpty() || action.isEmpty())
        return nullptr;
    auto item = std::make_unique<QAction>();
    item->setObjectName(identifier);
    QAction* sender = item.get();
    // The action is both sender and context, so the connection ends with it and the captured
    // pointer cannot outlive it.
    QObject::connect(sender, &QAction::triggered, sender,
        [sender, action] { platform::SendEngineAction(action, sender); });
    return item;
}

std::unique_ptr<QAction> clToolBar::CreateItem(const char* identifier, const char* action)
{
    std::optional<QString> name = UiTextFromUtf8(identifier);
    std::optional<QString> selector = UiTextFromUtf8(action);
    return name && selector ? CreateItem(*name, *selector) : nullptr;
}

void clToolBar::SetItemImage(QAction* item, const QString& path)
{
    if (!item || path.isEmpty())
        return;
    const QImage picture = LoadPicture(path);
    // A picture that cannot be loaded leaves the item's present icon in place.
    if (!picture.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(picture)));
}

void clToolBar::SetItemImage(QAction* item, const char* path)
{
    if (std::optional<QString> text = UiTextFromUtf8(path))
        SetItemImage(item, *text);
}

void clToolBar::SetItemLabel(QAction* item, const QString& text)
{
    // A null text changes nothing, while an empty one that is not null clears the label.
    if (item && !text.isNull())
        item->setText(text);
}

void clToolBar::SetItemLabel(QAction* item, const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        SetItemLabel(item, *value);
}

void clToolBar::SetItemToolTip(QAction* item, const QString& paletteLabel, const QString& toolTip)
{
    if (!item || paletteLabel.isNull() || toolTip.isNull())
        return;
    item->setProperty(kPaletteLabelProperty, paletteLabel);
    item->setToolTip(toolTip);
}

void clToolBar::SetItemToolTip(QAction* item, const char* paletteLabel, const char* toolTip)
{
    std::optional<QString> label = UiTextFromUtf8(paletteLabel);
    std::optional<QString> tip = UiTextFromUtf8(toolTip);
    if (label && tip)
        SetItemToolTip(item, *label, *tip);
}

void clToolBar::EnableItem(QAction* item, bool enabled)
{
    if (!item)
        return;
    item->setEnabled(enabled);
    // An item gets the bar as its parent in Show. One fresh from CreateItem has none yet, so its
    // state changes but is not remembered here.
    if (auto* bar = qobject_cast<KWBToolBar*>(item->parent()))
        bar->RememberEnabled(item->objectName(), enabled);
}

void clToolBar::EnableIdentifier(const QString& identifier, bool enabled)
{
    // Remembered here as well because the item may be off the bar; FindItem then gives nullptr,
    // which EnableItem ignores.
    if (toolbar)
        toolbar->RememberEnabled(identifier, enabled);
    EnableItem(FindItem(identifier), enabled);
}

void clToolBar::EnableIdentifier(const char* identifier, bool enabled)
{
    if (std::optional<QString> text = UiTextFromUtf8(identifier))
        EnableIdentifier(*text, enabled);
}
