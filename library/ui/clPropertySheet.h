// Property sheets: a sheet dialog whose tab widget shows up to 16 pages. Each page binds its
// controls when it is first shown, keeps the shared Apply button up to date and stores its
// values when the sheet is accepted.
#pragma once

#include "library/core/clTypes.h"
#include "library/ui/KWBDialog.h"
#include "library/ui/clDialog.h"
#include "library/ui/clTabControl.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class clPropertySheet;

class clPropertyPage {
public:
    clPropertyPage() = default;
    // Throws "clPropertyPage::Initialize" for none.
    explicit clPropertyPage(QWidget* tabItem);
    virtual ~clPropertyPage();
    clPropertyPage(const clPropertyPage&) = delete;
    clPropertyPage& operator=(const clPropertyPage&) = delete;

    // The base takes the sheet's Apply button; pages call it first, then bind and load.
    virtual void OnInitPage(clPropertySheet* sheet);
    // Pages enable Apply exactly when a control differs from its stored value; false keeps
    // the sheet on this page.
    virtual bool UpdateControls() { return true; }
    // Pages store their values and switch Apply off; false keeps the sheet open.
    virtual bool OnAccept() { return true; }

    bool Initialize(QWidget* tabItem);
    void EnableApply(bool enable);
    QWidget* GetTabItem() const { return fTabItem.data(); }
    QWidget* GetApplyButton() const { return fApplyButton.data(); }

private:
    QPointer<QWidget> fTabItem;
    QPointer<QWidget> fApplyButton;
};

// The controller of a property sheet: hears the tab widget's changes of page.
class KWBPropertySheet : public KWBDialog {
    Q_OBJECT
public:
    KWBPropertySheet() = default;
    ~KWBPropertySheet() override;

    clPropertySheet* sheet() const { return sheet_; }
    void setSheet(clPropertySheet* sheet) { sheet_ = sheet; }

    // Becomes the tab widget's delegate.
    void WatchTabView(QTabWidget* tabView);
    // The user (or code) picked the page of this tab.
    void tabViewWillSelectTabViewItem(QWidget* tabItem);

private:
    clPropertySheet* sheet_ = nullptr;
};

class clPropertySheet : public clSheet {
public:
    static constexpr u32 kMaximumPages = 16;

    clPropertySheet() = default;
    ~clPropertySheet() override;

    using clSheet::Load;
    bool Load(std::shared_ptr<KWBPropertySheet> controller, const QString& name, QWidget* parent);
    bool Load(std::shared_ptr<KWBPropertySheet> controller, const char* name, QWidget* parent);

    bool SetTabView(QWidget* tabView);
    bool SetApplyButton(QWidget* button);
    void AddPage(const QString& label, clPropertyPage* page);
    void AddPage(const char* label, clPropertyPage* page);
    void SetPage(u32 index, clPropertyPage* page);
    void SetPage(const QString& identifier, clPropertyPage* page);
    void SelectPage(u32 index);
    void SelectPage(const QString& identifier);
    void SelectPage(const char* identifier);
    void ChangePage();
    void ResetPages();

    void OnInit() override { }
    bool OnAccept() override;
    bool OnCancel() override { return true; }

    clTabControl& GetTabControl() { return tabControl; }
    QWidget* GetApplyButton() const { return applyButton.data(); }
    u32 GetPageCount() const { return pageCount; }
    u32 GetCurrentPage() const { return currentPage; }
    bool IsVisited(u32 index) const { return index < kMaximumPages && visited[index]; }

private:
    friend class KWBPropertySheet;
    // The tab widget switched to this tab item.
    void WillSelect(QWidget* tabItem);

    clTabControl tabControl;
    u32 pageCount = 0;
    u32 currentPage = kMaximumPages;
    QPointer<QWidget> applyButton;
    std::array<clPropertyPage*, kMaximumPages> pages {};
    std::array<bool, kMaximumPages> visited {};
};
