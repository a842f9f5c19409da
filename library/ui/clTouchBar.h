// clTouchBar: the wrapper a window's touch bar is built on. A subclass answers which items the
// bar has; the window's delegate makes each item through MakeItemForIdentifier.
#pragma once

#include "platform/TouchBar.h"

#include <QString>
#include <QStringList>

#include <memory>

class clTouchBar {
public:
    clTouchBar() = default;
    virtual ~clTouchBar();
    clTouchBar(const clTouchBar&) = delete;
    clTouchBar& operator=(const clTouchBar&) = delete;

    virtual void DefaultItemIdentifiers(QStringList& identifiers) { (void)identifiers; }
    virtual void AllowedItemIdentifiers(QStringList& identifiers) { (void)identifiers; }
    virtual void RequiredItemIdentifiers(QStringList& identifiers) { (void)identifiers; }
    virtual QString PrincipalItemIdentifier() { return QString(); }
    virtual QString EscapeItemIdentifier() { return QString(); }
    virtual std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier);

    // Makes a fresh bar (dropping one held before) and fills its identifier lists; the
    // customisation identifier may be empty. The UTF-8 form refuses a null text.
    bool Create(const QString& customizationIdentifier, bool automaticCustomizeMenuItem);
    bool Create(const char* customizationIdentifier, bool automaticCustomizeMenuItem);
    void Destroy();

    void SetDelegate(platform::TouchBarDelegate* delegate);
    bool IsVisible() const;
    platform::TouchBar* GetTouchBar() const { return touchBar.get(); }
    platform::TouchBarItem* FindItem(const QString& identifier) const;

    // A button item with the picture from the file; none when any argument is missing.
    static std::unique_ptr<platform::TouchBarItem> CreateButtonItem(const QString& identifier,
        const QString& imagePath, const QString& label, const QString& action, bool enabled);
    void SetItemImage(const QString& identifier, const QString& imagePath);
    void EnableItem(const QString& identifier, bool enabled);

protected:
    std::unique_ptr<platform::TouchBar> touchBar;
};
