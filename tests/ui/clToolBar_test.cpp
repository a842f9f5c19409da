// Toolbars built from their delegate's answers, the saved customisation, and the touch-bar
// model.
#include "library/core/clException.h"
#include "library/ui/clToolBar.h"
#include "library/ui/clTouchBar.h"
#include "platform/EngineActions.h"
#include "platform/ModalSession.h"
#include "platform/Preferences.h"

#include "support/TestEnvironment.h"

#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// QString forms of the library's identifiers, to build and compare the string lists in these
// tests.
const QString kSpace = QString::fromLatin1(kToolbarSpaceItemIdentifier);
const QString kFlexible = QString::fromLatin1(kToolbarFlexibleSpaceItemIdentifier);
const QString kSeparator = QString::fromLatin1(kToolbarSeparatorItemIdentifier);

QString Picture()
{
    return tilvora::test::FixturePath(QStringLiteral("images/translucent.png"));
}

// The shape of the game windows' bars: three commands with pictures and tips.
class GameToolBar : public clToolBar {
public:
    void AllowedItemIdentifiers(QStringList& identifiers) override
    {
        // The base class contributes the two kinds of space. The saved arrangement below relies on
        // this, as an identifier that is not allowed is dropped from the bar.
        clToolBar::AllowedItemIdentifiers(identifiers);
        identifiers << kSeparator << "NewGame"
                    << "Hint"
                    << "Undo";
    }
    void DefaultItemIdentifiers(QStringList& identifiers) override
    {
        // The base class is not called here: its own default, a flexible space, would be added to
        // these five items.
        identifiers << "NewGame" << kSeparator << "Hint" << kFlexible << "Undo";
    }
    // The caller takes ownership of the item; a null result means that there is none for this
    // identifier.
    std::unique_ptr<QAction> ItemForItemIdentifier(const QString& identifier) override
    {
        if (identifier == "Refused")
            return nullptr;
        // The selector is the identifier with a colon, so triggering "Undo" sends "Undo:".
        std::unique_ptr<QAction> item = CreateItem(identifier, identifier + ":");
        SetItemImage(item.get(), Picture());
        SetItemLabel(item.get(), identifier);
        // The first text is the label in the customisation palette, by which the dialog tests find
        // an item; the second is the tip on the bar.
        SetItemToolTip(item.get(), identifier + " palette", identifier + " tip");
        return item;
    }
};

QStringList Shown(const clToolBar& bar)
{
    return bar.GetToolBar()->ItemIdentifiers();
}

class ToolBarTest : public testing::Test {
protected:
    // Responders and the action handler are global and outlast a test. The handlers capture a
    // local vector by reference, so they must not stay installed for the next test.
    void TearDown() override
    {
        platform::ClearModalResponders();
        platform::SetEngineActionHandler({});
    }
    // A member, so it outlives the bars that the tests create in it as locals.
    QMainWindow fWindow;
};

TEST_F(ToolBarTest, BuiltFromTheDelegateInOrderWithPicturesTipsAndEnableStates)
{
    GameToolBar bar;
    ASSERT_TRUE(bar.Create("game", &fWindow));
    EXPECT_EQ(bar.GetToolBar()->parentWidget(), &fWindow);
    EXPECT_EQ(Shown(bar), (QStringList { "NewGame", kSeparator, "Hint", kFlexible, "Undo" }));

    QAction* hint = bar.FindItem("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->icon().isNull());
    EXPECT_EQ(hint->toolTip(), QStringLiteral("Hint tip"));
    EXPECT_EQ(hint->text(), QStringLiteral("Hint"));

    bar.EnableIdentifier("Hint", false);
    // An identifier that is not on the bar is accepted and leaves the items there alone.
    bar.EnableIdentifier("Missing", false);
    EXPECT_FALSE(hint->isEnabled());
    EXPECT_TRUE(bar.FindItem("Undo")->isEnabled());

    // A palette label without a tip changes nothing.
    clToolBar::SetItemToolTip(hint, "only", nullptr);
    EXPECT_EQ(hint->toolTip(), QStringLiteral("Hint tip"));

    // No button takes the keyboard, or Return after a click would press it again.
    const QList<QToolButton*> buttons = bar.GetToolBar()->findChildren<QToolButton*>();
    // At least three, not exactly: Qt's toolbar can hold a tool button of its own for items that
    // do not fit.
    EXPECT_GE(buttons.size(), 3);
    for (const QToolButton* button : buttons)
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->text().toStdString();

    std::vector<std::string> sent;
    platform::SetEngineActionHandler(
        [&sent](const QString& selector, QObject*) { sent.push_back(selector.toStdString()); });
    // Triggering the action does what a click on its button would, without needing a visible
    // window.
    bar.FindItem("Undo")->trigger();
    EXPECT_EQ(sent, (std::vector<std::string> { "Undo:" }));
}

TEST_F(ToolBarTest, SavedCustomisationAndVisibilityComeBackAfterARestart)
{
    {
        // The inner block destroys the bar at its end, so the next one can only learn the
        // arrangement from the preferences.
        GameToolBar bar;
        ASSERT_TRUE(bar.Create("game", &fWindow));
        // Unknown identifiers and a second copy of an item are dropped; spaces may repeat.
        bar.GetToolBar()->SetItemIdentifiers({ "Undo", kSpace, "Bogus", "NewGame", "Undo", kSpace });
        bar.Hide();
    }
    platform::PreferencesDomain::Application().Reload();

    GameToolBar again;
    ASSERT_TRUE(again.Create("game", &fWindow));
    // Of the six identifiers set, "Bogus" and the second "Undo" are gone, and both spaces stay in
    // their places.
    EXPECT_EQ(Shown(again), (QStringList { "Undo", kSpace, "NewGame", kSpace }));
    EXPECT_FALSE(again.IsVisible());
    // The static forms take a window and act on the toolbar in it, so this speaks of the same bar
    // as the line before.
    EXPECT_FALSE(clToolBar::IsVisible(&fWindow));
    clToolBar::Show(&fWindow);
    EXPECT_TRUE(again.IsVisible());

    GameToolBar other;
    ASSERT_TRUE(other.Create("other", static_cast<QWidget*>(nullptr)));
    // Five is the size of the default arrangement: "other" has nothing saved, although "game"
    // does.
    EXPECT_EQ(Shown(other).size(), 5) << "each identifier keeps its own arrangement";
}

TEST_F(ToolBarTest, CustomisationDialogAddsAnItem)
{
    GameToolBar bar;
    ASSERT_TRUE(bar.Create("dialog", &fWindow));
    // Queued before the palette is run, because that call returns only when the dialog has ended.
    // The responder gets the dialog's window and works its controls by their object names.
    platform::PushModalResponder([](QWidget* window) {
        auto* allowed = window->findChild<QListWidget*>("allowed");
        auto* current = window->findChild<QListWidget*>("current");
        ASSERT_TRUE(allowed && current);
        allowed->setCurrentItem(allowed->findItems("Hint palette", Qt::MatchExactly).value(0));
        // Adding puts the item after the current row, so with NewGame selected Hint becomes the
        // second item.
        current->setCurrentRow(0);
        window->findChild<QPushButton*>("add")->click();
        window->findChild<QPushButton*>("ok")->click();
    });
    ASSERT_TRUE(bar.GetToolBar()->RunCustomizationPalette());
    // Hint stood behind the separator before. Added after NewGame it is there twice, and the later
    // copy is dropped.
    const QStringList expected { "NewGame", "Hint", kSeparator, kFlexible, "Undo" };
    EXPECT_EQ(Shown(bar), expected) << "an item shows once, where the user put it first";
}

class OwnedToolBar : public GameToolBar {
public:
    void OnItemsRebuilt() override { ++rebuilt; }
    int rebuilt = 0;
};

TEST_F(ToolBarTest, CustomisingKeepsTheProgramsEnableStatesAndTellsTheOwner)
{
    OwnedToolBar bar;
    ASSERT_TRUE(bar.Create("states", &fWindow));
    // One state is set by identifier and the next on the item itself; both must survive the
    // rebuild.
    bar.EnableIdentifier("Undo", false);
    clToolBar::EnableItem(bar.FindItem("Hint"), false);
    bar.GetToolBar()->SetItemIdentifiers({ "Hint", "Undo" });
    // The items are looked up again because rebuilding may have replaced the earlier ones.
    EXPECT_FALSE(bar.FindItem("Undo")->isEnabled());
    EXPECT_FALSE(bar.FindItem("Hint")->isEnabled());
    bar.EnableIdentifier("NewGame", false); // said while the item is off the bar

    platform::PushModalResponder([](QWidget* window) {
        auto* allowed = window->findChild<QListWidget*>("allowed");
        // No row of the current list is chosen here, so only the item's presence and state are
        // checked, not its place.
        allowed->setCurrentItem(allowed->findItems("NewGame palette", Qt::MatchExactly).value(0));
        window->findChild<QPushButton*>("add")->click();
        window->findChild<QPushButton*>("ok")->click();
    });
    ASSERT_TRUE(bar.GetToolBar()->RunCustomizationPalette());
    ASSERT_NE(bar.FindItem("NewGame"), nullptr);
    // The state was set while there was no such item and is applied once the item is on the bar.
    EXPECT_FALSE(bar.FindItem("NewGame")->isEnabled());
    EXPECT_FALSE(bar.FindItem("Undo")->isEnabled());
    // One report for each of the two customisations; building the bar in Create adds none.
    EXPECT_EQ(bar.rebuilt, 2);

    // The latest state replaces the remembered one, and the rebuild that follows must keep it.
    bar.EnableIdentifier("Undo", true);
    bar.GetToolBar()->SetItemIdentifiers({ "Undo" });
    EXPECT_TRUE(bar.FindItem("Undo")->isEnabled());
}

TEST_F(ToolBarTest, BaseBarAndABarWhoseWrapperIsGone)
{
    clToolBar base;
    ASSERT_TRUE(base.Create(QStringLiteral("base"), &fWindow));
    EXPECT_EQ(base.GetToolBar()->AllowedItemIdentifiers(), (QStringList { kSpace, kFlexible }));
    EXPECT_EQ(Shown(base), QStringList { kFlexible });

    // Without its wrapper the widget has no delegate to ask, so both lists come back empty. The
    // wrapper is put back before base is used again.
    base.GetToolBar()->setToolbar(nullptr);
    EXPECT_TRUE(base.GetToolBar()->AllowedItemIdentifiers().isEmpty());
    EXPECT_TRUE(base.GetToolBar()->DefaultItemIdentifiers().isEmpty());
    base.GetToolBar()->setToolbar(&base);

    // Create reports a missing identifier through its result; the constructor has none to return
    // and throws. The casts give the null arguments their types.
    EXPECT_FALSE(base.Create(QString(), &fWindow));
    EXPECT_THROW(clToolBar(static_cast<const char*>(nullptr), static_cast<QWidget*>(nullptr)), clException);
    // An item without an action is not made at all.
    EXPECT_EQ(clToolBar::CreateItem("x", nullptr), nullptr);
}

// A window's touch-bar delegate: asks the bar's wrapper for each item.
class Maker : public platform::TouchBarDelegate {
public:
    // Keeps a reference, so the bar must exist for as long as items are asked for; the test
    // declares the bar first.
    explicit Maker(clTouchBar& bar)
        : fBar(bar)
    {
    }
    std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier) override
    {
        return fBar.MakeItemForIdentifier(identifier);
    }

private:
    clTouchBar& fBar;
};

class GameTouchBar : public clTouchBar {
public:
    void DefaultItemIdentifiers(QStringList& identifiers) override
    {
        identifiers << "Hint"
                    << "Undo";
    }
    void AllowedItemIdentifiers(QStringList& identifiers) override
    {
        // "Redo" is allowed but not among the defaults, which gives the test an item that FindItem
        // must not return.
        identifiers << "Hint"
                    << "Undo"
                    << "Redo";
    }
    QString PrincipalItemIdentifier() override { return QStringLiteral("Hint"); }
    std::unique_ptr<platform::TouchBarItem> MakeItemForIdentifier(const QString& identifier) override
    {
        // The last argument is the initial enabled state: only "Undo" starts disabled.
        return CreateButtonItem(
            identifier, Picture(), identifier + " label", identifier + ":", identifier != "Undo");
    }
};

TEST(TouchBar, HoldsTheItemsTheShellSets)
{
    GameTouchBar bar;
    EXPECT_EQ(bar.GetTouchBar(), nullptr);
    // Accepted before Create too, while there is no model to hold items.
    bar.EnableItem("Hint", true);
    ASSERT_TRUE(bar.Create("game", true));
    Maker maker(bar);
    // Set before the first FindItem, because the items are made through this delegate.
    bar.SetDelegate(&maker);

    platform::TouchBar* model = bar.GetTouchBar();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->customizationIdentifier, QStringLiteral("game"));
    EXPECT_EQ(model->defaultItemIdentifiers, (QStringList { "Hint", "Undo" }));
    EXPECT_EQ(model->principalItemIdentifier, QStringLiteral("Hint"));
    EXPECT_EQ(model->customizationAllowedItemIdentifiers.size(), 3);
    EXPECT_TRUE(platform::TouchBar::AutomaticCustomizeMenuItemEnabled());
    EXPECT_FALSE(bar.IsVisible());

    platform::TouchBarItem* undo = bar.FindItem("Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->image.isNull());
    EXPECT_EQ(undo->customizationLabel, QStringLiteral("Undo label"));
    EXPECT_FALSE(undo->enabled);
    // Press answers false for a disabled item, and true once it is enabled below.
    EXPECT_FALSE(undo->Press());
    bar.EnableItem("Undo", true);
    // The same object comes back, so the pointer taken earlier also shows the new enabled state.
    EXPECT_EQ(bar.FindItem("Undo"), undo) << "made once, then found";
    EXPECT_TRUE(undo->enabled);
    EXPECT_EQ(bar.FindItem("Redo"), nullptr) << "allowed but not shown";

    std::vector<std::string> sent;
    platform::SetEngineActionHandler(
        [&sent](const QString& selector, QObject*) { sent.push_back(selector.toStdString()); });
    EXPECT_TRUE(undo->Press());
    // This test has no fixture to clean up after it, and the handler refers to the local vector,
    // so it is removed here.
    platform::SetEngineActionHandler({});
    EXPECT_EQ(sent, (std::vector<std::string> { "Undo:" }));

    // A button without a selector would have nothing to send, so none is made.
    EXPECT_EQ(clTouchBar::CreateButtonItem("x", Picture(), "label", QString(), true), nullptr);
    EXPECT_FALSE(bar.Create(static_cast<const char*>(nullptr), false));
    bar.Destroy();
    // After Destroy the bar finds none of its items, not even one from its default list.
    EXPECT_EQ(bar.FindItem("Hint"), nullptr);
}

} // namespace
