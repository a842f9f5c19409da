/*
 * Runs a tabbed sheet whose pages are set up when first shown. The pages and visited arrays are
 * indexed by tab position, and currentPage equal to kMaximumPages means that no page is current
 * yet. Load ties the controller to the sheet, and changes of tab then arrive by ChangePage, which
 * lets the old page refuse, or by the controller and WillSelect, which records the change.
 * Accepting the sheet calls just the visited pages. The sheet does not own its pages, so callers
 * must keep them alive while it uses them.
 */
#include "library/ui/clPropertySheet.h"

#include "library/core/clException.h"
#include "library/ui/clUiText.h"

#include <QTabWidget>

clPropertyPage::clPropertyPage(QWidget* tabItem)
{
    if (!Initialize(tabItem))
        throw clException("clPropertyPage::Initialize");
}

clPropertyPage::~clPropertyPage() = default;

bool clPropertyPage::Initialize(QWidget* tabItem)
{
    if (!tabItem)
        return false;
    fTabItem = tabItem;
    return true;
}

void clPropertyPage::OnInitPage(clPropertySheet* sheet)
{
    // The button is picked up here once, so SetApplyButton has to come before the page is first
    // shown; otherwise EnableApply has nothing to switch.
    if (sheet)
        fApplyButton = sheet->GetApplyButton();
}

void clPropertyPage::EnableApply(bool enable)
{
    if (fApplyButton)
        fApplyButton->setEnabled(enable);
}

KWBPropertySheet::~KWBPropertySheet() = default;

void KWBPropertySheet::WatchTabView(QTabWidget* tabView)
{
    if (!tabView)
        return;
    // Dropping an earlier connection first keeps a repeated call for the same tab widget from
    // reporting each change twice.
    disconnect(tabView, &QTabWidget::currentChanged, this, nullptr);
    connect(tabView, &QTabWidget::currentChanged, this,
        [this, tabView = QPointer<QTabWidget>(tabView)](int index) {
            // QTabWidget reports index -1 when its last tab goes. The signal comes after the
            // switch, so a page cannot be refused on this path.
            if (tabView && index >= 0)
                tabViewWillSelectTabViewItem(tabView->widget(index));
        });
}

void KWBPropertySheet::tabViewWillSelectTabViewItem(QWidget* tabItem)
{
    if (sheet_ && tabItem)
        sheet_->WillSelect(tabItem);
}

clPropertySheet::~clPropertySheet()
{
    // The controller is shared and may outlive the sheet, so its raw pointer is cleared. The
    // comparison leaves it alone if it already serves another sheet.
    if (auto* sheetController = dynamic_cast<KWBPropertySheet*>(controller.get());
        sheetController && sheetController->sheet() == this)
        sheetController->setSheet(nullptr);
    pages.fill(nullptr);
}

bool clPropertySheet::Load(
    std::shared_ptr<KWBPropertySheet> sheetController, const QString& name, QWidget* parent)
{
    if (!sheetController || name.isEmpty() || !parent)
        return false;
    // The link is made before the base class loads, so a change of tab during loading already
    // reaches this sheet. The raw pointer is kept because the shared one is moved away, and a
    // failed load needs it to undo the link.
    sheetController->setSheet(this);
    KWBPropertySheet* raw = sheetController.get();
    if (clSheet::Load(std::move(sheetController), name, parent))
        return true;
    raw->setSheet(nullptr);
    return false;
}

bool clPropertySheet::Load(
    std::shared_ptr<KWBPropertySheet> sheetController, const char* name, QWidget* parent)
{
    std::optional<QString> text = UiTextFromUtf8(name);
    return text && Load(std::move(sheetController), *text, parent);
}

bool clPropertySheet::SetTabView(QWidget* tabView)
{
    if (!tabView || !tabControl.Initialize(tabView))
        return false;
    // Pages may be registered by index before the tab widget is known; the selected one is then
    // set up now.
    if (pageCount > 0)
        ChangePage();
    return true;
}

bool clPropertySheet::SetApplyButton(QWidget* button)
{
    if (!button)
        return false;
    applyButton = button;
    return true;
}

void clPropertySheet::AddPage(const QString& label, clPropertyPage* page)
{
    if (label.isNull() || !page || !tabControl.GetTabView() || tabControl.GetCount() >= kMaximumPages)
        return;
    // The new page goes behind the tabs already there: with two tabs it gets index 2 and pageCount
    // becomes 3. The arrays are filled before InsertTab, so a change of tab reported during the
    // insertion finds the page registered.
    const u32 index = tabControl.GetCount();
    pages[index] = page;
    visited[index] = false;
    pageCount = index + 1;
    tabControl.InsertTab(index, label);
}

void clPropertySheet::AddPage(const char* label, clPropertyPage* page)
{
    if (std::optional<QString> text = UiTextFromUtf8(label))
        AddPage(*text, page);
}

void clPropertySheet::SetPage(u32 index, clPropertyPage* page)
{
    if (index >= kMaximumPages || !page)
        return;
    pages[index] = page;
    visited[index] = false;
    // Setting index 3 on an empty sheet makes pageCount 4 and leaves entries 0 to 2 null, which is
    // why the loops over pages test for null.
    pageCount = std::max(pageCount, index + 1);
}

void clPropertySheet::SetPage(const QString& identifier, clPropertyPage* page)
{
    const i32 index = tabControl.GetIndex(identifier);
    if (index >= 0)
        SetPage(static_cast<u32>(index), page);
}

void clPropertySheet::SelectPage(u32 index)
{
    if (index >= pageCount || !pages[index])
        return;
    tabControl.SelectIndex(index);
    ChangePage();
}

void clPropertySheet::SelectPage(const QString& identifier)
{
    const i32 index = tabControl.GetIndex(identifier);
    if (index >= 0)
        SelectPage(static_cast<u32>(index));
}

void clPropertySheet::SelectPage(const char* identifier)
{
    if (std::optional<QString> text = UiTextFromUtf8(identifier))
        SelectPage(*text);
}

void clPropertySheet::ChangePage()
{
    const u32 selected = tabControl.GetSelectedIndex();
    if (selected >= kMaximumPages || selected == currentPage)
        return;
    // The page being left is asked first, and its refusal puts the tab selection back. On the
    // first call currentPage is 16, so there is no page to ask.
    if (currentPage < kMaximumPages && visited[currentPage] && pages[currentPage]
        && !pages[currentPage]->UpdateControls()) {
        tabControl.SelectIndex(currentPage);
        return;
    }
    if (pages[selected] && !visited[selected]) {
        pages[selected]->OnInitPage(this);
        visited[selected] = true;
    }
    currentPage = selected;
    tabControl.Redraw();
}

void clPropertySheet::ResetPages()
{
    for (u32 i = 0; i < pageCount && i < kMaximumPages; ++i)
        visited[i] = false;
    // Forgetting the current page lets ChangePage set up the same tab again, and without asking
    // the old page. The other pages wait until they are next shown.
    currentPage = kMaximumPages;
    ChangePage();
}

void clPropertySheet::WillSelect(QWidget* tabItem)
{
    if (pageCount == 0)
        return;
    for (u32 i = 0; i < pageCount && i < kMaximumPages; ++i) {
        // The page is found by its tab widget, not by position, so it must have been initialized
        // with that widget; with no match currentPage stays as it was.
        if (!pages[i] || pages[i]->GetTabItem() != tabItem)
            continue;
        if (!visited[i]) {
            pages[i]->OnInitPage(this);
            visited[i] = true;
        }
        currentPage = i;
        return;
    }
}

bool clPropertySheet::OnAccept()
{
    bool refused = false;
    // Count and flags are read afresh: a page may reset the sheet from its own OnAccept.
    for (u32 i = 0; i < pageCount && i < kMaximumPages; ++i) {
        // A refusal does not end the loop: if pages 0 and 2 were visited and page 0 refuses, page
        // 2 still gets its OnAccept, but the sheet stays open. Unvisited pages are skipped because
        // their OnInitPage has not run.
        if (visited[i] && pages[i] && !pages[i]->OnAccept())
            refused = true;
    }
    return !refused && clSheet::OnAccept();
}
