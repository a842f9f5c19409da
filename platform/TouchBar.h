// Touch bars as a model held in memory: this system has no such hardware, so nothing is drawn,
// but the program fills and drives the bars exactly as it would a real one.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace platform {

// One button of a touch bar: its picture, label, action and enabled state.
struct TouchBarItem {
    QString identifier;
    QImage image;
    QString customizationLabel;
    QString action;
    bool enabled = true;

    // What a tap does: the action goes to the application delegate while the item is enabled.
    bool Press();
};

// Makes the items a bar shows; a main window answers for its bar.
class TouchBarDelegate {
public:
    virtual ~TouchBarDelegate() = default;
    virtual std::unique_ptr<TouchBarItem> MakeItemForIdentifier(const QString& identifier) = 0;
};

class TouchBar {
public:
    QString customizationIdentifier;
    QStringList defaultItemIdentifiers;
    QString principalItemIdentifier;
    QString escapeKeyReplacementItemIdentifier;
    QStringList customizationAllowedItemIdentifiers;
    QStringList customizationRequiredItemIdentifiers;

    // Not owned; whoever sets it clears it before it goes away.
    void SetDelegate(TouchBarDelegate* delegate) { fDelegate = delegate; }
    TouchBarDelegate* Delegate() const { return fDelegate; }

    // The item the bar shows for the identifier, made through the delegate the first time it
    // is asked for; nullptr for an identifier the bar does not show or the delegate refuses.
    TouchBarItem* ItemForIdentifier(const QString& identifier);

    // No hardware shows the bar.
    bool IsVisible() const { return false; }

    // The application-wide menu item for customising touch bars.
    static void SetAutomaticCustomizeMenuItemEnabled(bool enabled);
    static bool AutomaticCustomizeMenuItemEnabled();

private:
    TouchBarDelegate* fDelegate = nullptr;
    std::map<QString, std::unique_ptr<TouchBarItem>> fItems;
};

} // namespace platform
