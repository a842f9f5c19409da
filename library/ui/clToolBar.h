// clToolBar: the wrapper a window toolbar is built on, and KWBToolBar, the QToolBar that asks
// it which items exist, which show by default and what stands for each identifier. The user's
// arrangement is saved in the preferences under the toolbar's identifier and comes back the
// next time a toolbar of that identifier is made.
#pragma once

#include "library/core/clTypes.h"

#include <QAction>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <memory>

class clToolBar;
class clWindow;

// The standard items every toolbar may hold.
inline constexpr char kToolbarSpaceItemIdentifier[] = "NSToolbarSpaceItem";
inline constexpr char kToolbarFlexibleSpaceItemIdentifier[] = "NSToolbarFlexibleSpaceItem";
inline constexpr char kToolbarSeparatorItemIdentifier[] = "NSToolbarSeparatorItem";

class KWBToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit KWBToolBar(const QString& identifier);
    ~KWBToolBar() override;

    clToolBar* toolbar() const { return toolbar_; }
    void setToolbar(clToolBar* toolbar) { toolbar_ = toolbar; }
    const QString& identifier() const { return fIdentifier; }

    // The delegate's answers; empty without a wrapper.
    QStringList AllowedItemIdentifiers() const;
    QStringList DefaultItemIdentifiers() const;
    QStringList SelectableItemIdentifiers() const;

    // Identifiers of the items now shown, in order.
    QStringList ItemIdentifiers() const;
    // Shows these items (unknown ones are skipped); the user's arrangement is then saved and
    // the wrapper hears of it (OnItemsRebuilt).
    void SetItemIdentifiers(const QStringList& identifiers);
    // Shows the saved arrangement and visibility, or the default items when none is saved.
    void Rebuild();

    // The customisation dialog, run modal; true when the user accepted a new arrangement.
    bool RunCustomizationPalette();

    // The action of the item with the identifier among the items shown, or nullptr.
    QAction* ItemAction(const QString& identifier) const;

    void SetShown(bool shown);
    // The program's last word on whether an item is enabled. An item made again for a new
    // arrangement starts in that state rather than enabled, even when it was not on the bar
    // when the word was said.
    void RememberEnabled(const QString& identifier, bool enabled);
    // The user's customisation is on (as made by Create).
    bool allowsUserCustomization = false;
    bool autosavesConfiguration = false;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Keeps only identifiers the delegate allows (standard spaces may repeat, others once).
    QStringList Allowed(const QStringList& identifiers) const;
    void Show(const QStringList& identifiers);
    void KeepKeysOffButtons();
    QStringList SavedIdentifiers(bool& saved, bool& shown) const;
    void Save() const;
    QString PreferencesPath() const;

    clToolBar* toolbar_ = nullptr;
    QString fIdentifier;
    QHash<QString, bool> fEnabled;
};

class clToolBar {
public:
    clToolBar() = default;
    // As Create; throw "clToolBar::Create" when it fails.
    clToolBar(const QString& identifier, QWidget* window);
    clToolBar(const char* identifier, QWidget* window);
    clToolBar(const char* identifier, clWindow* window);
    virtual ~clToolBar();
    clToolBar(const clToolBar&) = delete;
    clToolBar& operator=(const clToolBar&) = delete;

    virtual void AllowedItemIdentifiers(QStringList& identifiers);
    virtual void DefaultItemIdentifiers(QStringList& identifiers);
    virtual void SelectableItemIdentifiers(QStringList& identifiers) { (void)identifiers; }
    // A new item for the identifier; the toolbar takes it.
    virtual std::unique_ptr<QAction> ItemForItemIdentifier(const QString& identifier);
    // The items were made again for a new arrangement (the user customised the bar). They
    // carry the enable states last set through EnableItem and EnableIdentifier; an owner
    // whose states follow something else sets them here.
    virtual void OnItemsRebuilt() { }

    bool Create(const QString& identifier, QWidget* window);
    bool Create(const char* identifier, QWidget* window);
    bool Create(const char* identifier, clWindow* window);
    bool Create(const QString& identifier, clWindow* window);

    void Show();
    void Hide();
    bool IsVisible() const;
    static void Show(QWidget* window);
    static void Hide(QWidget* window);
    static bool IsVisible(QWidget* window);
    static void Show(clWindow* window);
    static void Hide(clWindow* window);
    static bool IsVisible(clWindow* window);

    void AttachWindow(QWidget* window);
    void AttachWindow(clWindow* window);

    // Qt draws one toolbar style; these accept the request and change nothing.
    void SetStyleAutomatic() { }
    void SetStyleExpanded() { }
    void SetStylePreference() { }
    void SetStyleUnified() { }
    void SetStyleUnifiedCompact() { }

    QAction* FindItem(const QString& identifier) const;
    QAction* FindItem(const char* identifier) const;
    // An item whose action goes to the application delegate; the caller owns it.
    static std::unique_ptr<QAction> CreateItem(const QString& identifier, const QString& action);
    static std::unique_ptr<QAction> CreateItem(const char* identifier, const char* action);
    // The picture a name or path stands for (LoadPicture: "undo.icns" is images/undo.png).
    static void SetItemImage(QAction* item, const QString& path);
    static void SetItemImage(QAction* item, const char* path);
    static void SetItemLabel(QAction* item, const QString& text);
    static void SetItemLabel(QAction* item, const char* text);
    // Nothing unless both texts are given.
    static void SetItemToolTip(QAction* item, const QString& paletteLabel, const QString& toolTip);
    static void SetItemToolTip(QAction* item, const char* paletteLabel, const char* toolTip);
    // Both remember the state for the item's identifier (KWBToolBar::RememberEnabled).
    static void EnableItem(QAction* item, bool enabled);
    void EnableIdentifier(const QString& identifier, bool enabled);
    void EnableIdentifier(const char* identifier, bool enabled);

    KWBToolBar* GetToolBar() const { return toolbar.data(); }
    QWidget* GetWindow() const { return window.data(); }

private:
    void Release();
    static void Place(KWBToolBar* bar, QWidget* window);

    QPointer<KWBToolBar> toolbar;
    QPointer<QWidget> window;
};

// The palette label an item carries (what the customisation dialog lists).
inline constexpr char kPaletteLabelProperty[] = "paletteLabel";
