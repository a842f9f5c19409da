// Property sheets: lazy page set-up, Apply following the controls, OK storing every visited
// page and Cancel none; and the tab control under them.
#include "library/core/clException.h"
#include "library/ui/clPropertySheet.h"
#include "platform/ModalSession.h"

#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// What the pages store to.
struct Store {
    // The stored values are what the pages compare their controls with, so a change away from
    // "Ann" or false enables Apply.
    QString name = QStringLiteral("Ann");
    bool sounds = false;
};

// The field holds the edit and the store keeps the old value until OnAccept copies it over; that
// is why a cancelled sheet leaves the store as it was.
class NamePage : public clPropertyPage {
public:
    explicit NamePage(Store& store)
        : fStore(store)
    {
    }
    // The control is looked up here and not in the constructor, because the page gets its tab item
    // only later, through Initialize. Until the page is first shown fField is null, and
    // UpdateControls and OnAccept must not run.
    void OnInitPage(clPropertySheet* sheet) override
    {
        clPropertyPage::OnInitPage(sheet);
        ++inits;
        fField = GetTabItem()->findChild<QLineEdit*>("name");
        fField->setText(fStore.name);
    }
    // Apply follows a comparison and not the mere fact of an edit, so typing a letter and deleting
    // it disables the button again. Returning true lets the sheet leave this page.
    bool UpdateControls() override
    {
        EnableApply(fField->text() != fStore.name);
        return true;
    }
    bool OnAccept() override
    {
        fStore.name = fField->text();
        // The field and the store agree again, so there is nothing left to apply.
        EnableApply(false);
        return true;
    }
    int inits = 0;

private:
    // Held by reference: the store must outlive the page.
    Store& fStore;
    QLineEdit* fField = nullptr;
};

// Works like NamePage with a check box in place of the field; fBox is likewise null until the
// first visit.
class SoundPage : public clPropertyPage {
public:
    explicit SoundPage(Store& store)
        : fStore(store)
    {
    }
    void OnInitPage(clPropertySheet* sheet) override
    {
        clPropertyPage::OnInitPage(sheet);
        ++inits;
        fBox = GetTabItem()->findChild<QCheckBox*>("sounds");
        fBox->setChecked(fStore.sounds);
    }
    bool UpdateControls() override
    {
        EnableApply(fBox->isChecked() != fStore.sounds);
        return true;
    }
    bool OnAccept() override
    {
        fStore.sounds = fBox->isChecked();
        EnableApply(false);
        return true;
    }
    int inits = 0;

private:
    Store& fStore;
    QCheckBox* fBox = nullptr;
};

class PreferencesSheet : public clPropertySheet {
public:
    explicit PreferencesSheet(Store& store)
        : fName(store)
        , fSound(store)
    {
    }
    // fController is set before Load because OnInit uses it. The local shared pointer keeps the
    // controller alive until DoModal returns, and a failed Load skips DoModal and gives false.
    bool Run(QWidget* parent)
    {
        auto sheetController = std::make_shared<KWBPropertySheet>();
        fController = sheetController.get();
        return Load(sheetController, "PropertySheet", parent) && DoModal();
    }
    // SelectPage comes last because it sets up the first page at once. By then the tab view, the
    // Apply button, the pages' tab items and the page table must all be in place.
    void OnInit() override
    {
        auto* tabs = fController->Outlet<QTabWidget>("tabs");
        fController->WatchTabView(tabs);
        SetTabView(tabs);
        auto* apply = fController->Outlet<QPushButton>("apply");
        apply->setEnabled(false);
        SetApplyButton(apply);
        fName.Initialize(tabs->widget(0));
        fSound.Initialize(tabs->widget(1));
        SetPage(0, &fName);
        SetPage(1, &fSound);
        // The suffix makes the argument unsigned; a plain 0 could also be taken as a null title,
        // and the call would be ambiguous.
        SelectPage(0u);
    }
    // Every edit asks the page on show.
    void TextFieldChanged(QObject*) override { fName.UpdateControls(); }
    void ButtonPressed(QObject*) override { fSound.UpdateControls(); }

    // The pages are members of the sheet, so the pointers in its page table stay valid as long as
    // the sheet does.
    NamePage fName;
    SoundPage fSound;

private:
    KWBPropertySheet* fController = nullptr;
};

// sendEvent delivers the key before it returns, so the next line can already check the result, and
// the field doesn't need the focus.
void Type(QWidget* field, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
}

template <class T> T* Find(QWidget* window, const char* name)
{
    return window->findChild<T*>(QString::fromLatin1(name));
}

class PropertySheetTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        // The current folder belongs to the whole process. It moves to the fixtures so that
        // relative names are found there, and TearDown puts it back.
        QDir::setCurrent(tilvora::test::FixturePath(QString()));
    }
    void TearDown() override
    {
        platform::ClearModalResponders();
        // No event loop runs between tests, so objects left to deleteLater are destroyed here and
        // don't reach the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(fSaved);
    }
    QWidget fParent;

private:
    QString fSaved;
};

TEST_F(PropertySheetTest, ApplyFollowsTheControlsAndOkStoresEveryPage)
{
    Store store;
    PreferencesSheet sheet(store);
    // DoModal blocks until the sheet closes, so everything the user does is queued beforehand and
    // runs inside it.
    platform::PushModalResponder([&sheet](QWidget* window) {
        auto* apply = Find<QPushButton>(window, "apply");
        auto* field = Find<QLineEdit>(window, "name");
        EXPECT_EQ(sheet.fName.inits, 1);
        EXPECT_EQ(sheet.fSound.inits, 0) << "a page sets up when first shown";
        EXPECT_FALSE(apply->isEnabled());
        // "Ann" becomes "Annb", which differs from the store; the Backspace below brings back
        // "Ann" and Apply goes off again.
        Type(field, Qt::Key_B, QStringLiteral("b"));
        EXPECT_TRUE(apply->isEnabled());
        Type(field, Qt::Key_Backspace, QString());
        EXPECT_FALSE(apply->isEnabled()) << "back to the stored value";
        Type(field, Qt::Key_B, QStringLiteral("b"));

        // The first switch to the second tab is what sets up the sound page, and only then does it
        // have a check box to compare.
        Find<QTabWidget>(window, "tabs")->setCurrentIndex(1);
        EXPECT_EQ(sheet.fSound.inits, 1);
        EXPECT_EQ(sheet.GetCurrentPage(), 1u);
        Find<QCheckBox>(window, "sounds")->click();
        EXPECT_TRUE(apply->isEnabled());
        Find<QTabWidget>(window, "tabs")->setCurrentIndex(0);
        EXPECT_EQ(sheet.fName.inits, 1) << "a page keeps what the user typed";
        // The name page is on show, yet OK must store the sound page as well, because it was
        // visited.
        Find<QPushButton>(window, "ok")->click();
    });
    EXPECT_TRUE(sheet.Run(&fParent));
    EXPECT_EQ(store.name, QStringLiteral("Annb"));
    EXPECT_TRUE(store.sounds);
}

TEST_F(PropertySheetTest, CancelStoresNone)
{
    Store store;
    PreferencesSheet sheet(store);
    // Both pages are visited and changed before Cancel, so OK would have stored two new values
    // here.
    platform::PushModalResponder([](QWidget* window) {
        Type(Find<QLineEdit>(window, "name"), Qt::Key_B, QStringLiteral("b"));
        Find<QTabWidget>(window, "tabs")->setCurrentIndex(1);
        Find<QCheckBox>(window, "sounds")->click();
        Find<QPushButton>(window, "cancel")->click();
    });
    EXPECT_FALSE(sheet.Run(&fParent));
    EXPECT_EQ(store.name, QStringLiteral("Ann"));
    EXPECT_FALSE(store.sounds);
}

// A page that counts how it is driven, for the sheet's page table without a window.
class CountingPage : public clPropertyPage {
public:
    void OnInitPage(clPropertySheet* sheet) override
    {
        clPropertyPage::OnInitPage(sheet);
        ++inits;
    }
    // The result says whether the page may be left; the test sets leave to false to hold the sheet
    // on this page.
    bool UpdateControls() override { return leave; }
    bool OnAccept() override
    {
        ++accepts;
        return accept;
    }
    int inits = 0;
    int accepts = 0;
    bool leave = true;
    bool accept = true;
};

TEST(PropertySheet, PageTableAndChangingPages)
{
    QTabWidget tabs;
    clPropertySheet sheet;
    ASSERT_TRUE(sheet.SetTabView(&tabs));
    // With no tab the index is -1, seen as an unsigned number.
    EXPECT_EQ(sheet.GetTabControl().GetSelectedIndex(), 0xFFFFFFFFu);
    sheet.ChangePage();
    // Page slots run from 0 to 15, so 16 stands for no current page, and the SetPage call for slot
    // 16 below is ignored.
    EXPECT_EQ(sheet.GetCurrentPage(), 16u);

    CountingPage pages[3];
    sheet.SetPage(16, &pages[0]);
    EXPECT_EQ(sheet.GetPageCount(), 0u);
    sheet.SetPage(3, &pages[0]);
    // The count is the highest used slot plus one: a page in slot 3 gives 4, although slots 0 to 2
    // are empty.
    EXPECT_EQ(sheet.GetPageCount(), 4u);

    clPropertySheet added;
    QTabWidget full;
    ASSERT_TRUE(added.SetTabView(&full));
    // The seventeenth page is refused as a whole: neither the table nor the tab widget grows past
    // 16.
    for (int i = 0; i < 17; ++i)
        added.AddPage(QStringLiteral("Tab %1").arg(i), &pages[0]);
    EXPECT_EQ(full.count(), 16);
    EXPECT_EQ(added.GetPageCount(), 16u);

    clPropertySheet small;
    QTabWidget three;
    ASSERT_TRUE(small.SetTabView(&three));
    // An index beyond the end appends, so the tabs stand in the order A, B, C.
    for (const char* label : { "A", "B", "C" })
        small.GetTabControl().InsertTab(99, label);
    small.SetPage(0u, &pages[0]);
    small.SetPage(1u, &pages[1]);
    small.SetPage(2u, &pages[2]);
    small.SelectPage(0u);
    EXPECT_EQ(pages[0].inits, 1);
    small.SelectPage("B");
    small.SelectPage("A");
    EXPECT_EQ(pages[0].inits, 1) << "a second visit does not set the page up again";
    EXPECT_EQ(pages[1].inits, 1);

    // A page that refuses to be left stays current.
    pages[0].leave = false;
    // The tab widget has already moved to C when ChangePage asks page 0. The refusal must
    // therefore also put the visible tab back to 0, or the tab and the page would disagree.
    three.setCurrentIndex(2);
    small.ChangePage();
    EXPECT_EQ(small.GetCurrentPage(), 0u);
    EXPECT_EQ(three.currentIndex(), 0);
    pages[0].leave = true;

    // Resetting forgets all visits, but the current page is on show and can't wait for its next
    // one, so its count goes from 1 to 2.
    small.ResetPages();
    EXPECT_EQ(pages[0].inits, 2) << "the page shown sets up again at once";
    EXPECT_FALSE(small.IsVisited(1));

    // Every visited page is asked, even after one refuses; then the sheet stays open.
    small.SelectPage(1u);
    // Page 0 refuses and page 1 accepts; both counts still reach 1, so the first refusal doesn't
    // end the round.
    pages[0].accept = false;
    EXPECT_FALSE(small.OnAccept());
    EXPECT_EQ(pages[0].accepts, 1);
    EXPECT_EQ(pages[1].accepts, 1);
    EXPECT_EQ(pages[2].accepts, 0) << "never visited";
    EXPECT_FALSE(small.IsAccepted());

    // With no visited page there is none to refuse, so the sheet is accepted.
    clPropertySheet unvisited;
    EXPECT_TRUE(unvisited.OnAccept());
    EXPECT_TRUE(unvisited.IsAccepted());
}

TEST(TabControl, TabsByIndexIdentifierAndLabel)
{
    QTabWidget tabs;
    clTabControl control;
    EXPECT_EQ(control.GetSelectedIndex(), 0xFFFFFFFFu);
    // The constructor throws on a null tab widget, while a control made without one reports no
    // selection.
    EXPECT_THROW(clTabControl(static_cast<QTabWidget*>(nullptr)), clException);
    ASSERT_TRUE(control.Initialize(&tabs));
    // Index 5 in an empty control appends Second; First then goes in at 0 and Middle at 1, which
    // gives First, Middle, Second.
    control.InsertTab(5, "Second");
    control.InsertTab(0, "First");
    control.InsertTab(1, "Middle");
    EXPECT_EQ(control.GetCount(), 3u);
    EXPECT_EQ(control.GetIndex("First"), 0);
    EXPECT_EQ(control.GetIndex("Middle"), 1);
    EXPECT_EQ(control.GetIndex("Second"), 2);
    EXPECT_EQ(control.GetIndex(static_cast<const char*>(nullptr)), -1);

    // The identifier starts out as the inserted text and doesn't follow the label, so lookups by
    // "Middle" still work after the change.
    control.SetLabel(1, "A very long label");
    EXPECT_EQ(control.GetIndex("Middle"), 1) << "the identifier stays";
    char label[7];
    // The buffer is filled with 'x' so that a missing terminator would show. Its 7 bytes hold the
    // 6 characters of "A very" and the terminator.
    std::memset(label, 'x', sizeof label);
    control.GetLabel(1, label, sizeof label);
    EXPECT_STREQ(label, "A very") << "cut and always terminated";

    control.SelectIdentifier("Second");
    EXPECT_EQ(control.GetSelectedIndex(), 2u);
    // Index 7 is past the end and changes nothing; removing First at 0 then moves Second from 2 to
    // 1.
    control.RemoveTab(7);
    control.RemoveTab(0);
    EXPECT_EQ(control.GetIndex("Second"), 1);
    control.RemoveAll();
    EXPECT_EQ(control.GetCount(), 0u);
    EXPECT_EQ(control.GetSelectedIndex(), 0xFFFFFFFFu);
}

} // namespace
