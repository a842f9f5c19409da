// The games' options sheets on their real resources: what OK stores, what Cancel keeps, the
// matching sheet's enabling rule and colours, and every resource's outlets and actions.
#include "PreferencesFixture.h"

#include "dialogs/clGameOptions.h"
#include "platform/WindowResources.h"
#include "platform/widgets/ColourWell.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace prefstest;

namespace {

// Runs the sheet on the main window with the body answering it.
template <class Sheet> void RunOn(Sheet& sheet, QWidget* parent, const std::function<void(QWidget*)>& body)
{
    // Without this flag a sheet that failed to open would pass, since none of the checks in the
    // body would have run.
    bool answered = false;
    platform::PushModalResponder([&](QWidget* window) {
        answered = true;
        body(window);
    });
    sheet.Run(parent);
    EXPECT_TRUE(answered);
    // A responder that was not used refers to locals of this function, so it must not stay in the
    // queue after the return.
    platform::ClearModalResponders();
}

// A button that is not found counts as not checked rather than being dereferenced.
bool Checked(QWidget* window, const char* name)
{
    auto* box = Find<QAbstractButton>(window, name);
    return box && box->isChecked();
}

} // namespace

TEST_F(PreferencesTest, EveryResourceHasItsOutletsClassesAndActions)
{
    // One row for a named widget in a window resource. The class name is written as Qt's meta
    // object reports it, with the namespace for the platform's own widgets.
    struct Outlet {
        const char* name;
        const char* className;
        const char* action; // null: none expected
    };
    struct Resource {
        const char* name;
        std::vector<Outlet> outlets;
    };
    // Short names for the classes that fill most of the table.
    const char* box = "QCheckBox";
    const char* push = "QPushButton";
    const char* popup = "QComboBox";
    const char* field = "QLineEdit";
    const char* radio = "QRadioButton";
    // The table lists what has to be present; further widgets in a resource go unnoticed. The
    // option sheets share names such as "favorite" and "shading", so each resource is searched on
    // its own.
    const Resource resources[] = {
        { "PreferencesDialog",
            {
                { "pages", "QTabWidget", nullptr },
                { "apply", push, "ButtonPressed:" },
                { "cancel", push, "CancelButton:" },
                { "accept", push, "AcceptButton:" },
                { "autosave", box, "UpdateControls:" },
                { "prompt", box, "UpdateControls:" },
                { "confirm", box, "UpdateControls:" },
                { "played", field, nullptr },
                { "recent", field, nullptr },
                { "statusbar", box, "UpdateControls:" },
                { "timer", box, "UpdateControls:" },
                { "datetime", box, "UpdateControls:" },
                { "blockdrag", box, "UpdateControls:" },
                { "autoscroll", box, "UpdateControls:" },
                { "toolbar", box, "UpdateControls:" },
                { "helpcenter", box, "UpdateControls:" },
                { "tiles", popup, "PopupValueChanged:" },
                { "abstract", popup, "PopupValueChanged:" },
                { "tilesize", popup, "PopupValueChanged:" },
                { "download", push, "ButtonPressed:" },
                { "animate", box, "UpdateControls:" },
                { "animatedeals", box, "UpdateControls:" },
                { "animateundo", box, "UpdateControls:" },
                { "radiobuttons", "QGroupBox", nullptr },
                { "defaultbackground", radio, "UpdateControls:" },
                { "solid", radio, "UpdateControls:" },
                { "faded", radio, "UpdateControls:" },
                { "stretched", radio, "UpdateControls:" },
                { "tiled", radio, "UpdateControls:" },
                { "image", popup, "PopupValueChanged:" },
                { "colorbutton", push, "ButtonPressed:" },
                { "browsebutton", push, "ButtonPressed:" },
                { "defaultbutton", push, "ButtonPressed:" },
                { "globalbutton", push, "ButtonPressed:" },
                { "sound", box, "UpdateControls:" },
                { "enable", box, "UpdateControls:" },
                { "type", popup, "PopupValueChanged:" },
                { "file", "QLabel", nullptr },
                { "preview", push, "ButtonPressed:" },
                { "browse", push, "ButtonPressed:" },
                { "reset", push, "ButtonPressed:" },
                { "resetall", push, "ButtonPressed:" },
                { "player", "QTableView", nullptr },
                { "addplayer", push, "ButtonPressed:" },
                { "deleteplayer", push, "ButtonPressed:" },
                { "name", field, nullptr },
                { "location", field, nullptr },
                { "address", field, nullptr },
                { "timeout", field, nullptr },
                { "games", "QTableView", nullptr },
                { "addgame", push, "ButtonPressed:" },
                { "deletegame", push, "ButtonPressed:" },
                { "resetdefaults", push, "ButtonPressed:" },
            } },
        { "OptionsMatchingDialog",
            {
                { "favorite", box, nullptr },
                { "guarantee", box, "ButtonPressed:" },
                { "shading", box, "ButtonPressed:" },
                { "dynamic", box, "ButtonPressed:" },
                { "blocked", box, "ButtonPressed:" },
                { "free", box, "ButtonPressed:" },
                { "color", box, "ButtonPressed:" },
                { "shadecolor", "platform::ColourWell", nullptr },
                { "blockcolor", "platform::ColourWell", nullptr },
                { "freecolor", "platform::ColourWell", nullptr },
                { "highlight", "platform::ColourWell", nullptr },
                { "accept", push, "AcceptButton:" },
                { "cancel", push, "CancelButton:" },
            } },
        { "OptionsSolitaireDialog", { { "favorite", box, nullptr }, { "autoplay", box, "UpdateControls:" } } },
        { "OptionsDialog", { { "favorite", box, nullptr }, { "accept", push, "AcceptButton:" } } },
        { "OptionsWallDialog", { { "favorite", box, nullptr }, { "shading", box, "UpdateControls:" } } },
        { "OptionsMemoryDialog",
            { { "favorite", box, nullptr }, { "keep", box, "UpdateControls:" }, { "quick", box, "UpdateControls:" } } },
        { "OptionsEditorDialog", { { "favorite", box, nullptr }, { "edit", field, nullptr } } },
        { "LegendDialog",
            {
                { "image", "platform::PictureButton", nullptr },
                { "dots", "QLabel", nullptr },
                { "bams", "QLabel", nullptr },
                { "craks", "QLabel", nullptr },
                { "dragons", "QLabel", nullptr },
                { "winds", "QLabel", nullptr },
                { "flowers", "QLabel", nullptr },
                { "seasons", "QLabel", nullptr },
            } },
    };
    for (const Resource& resource : resources) {
        // The resource is loaded without its dialog class, so what is tested is the window as
        // described, before any code has filled or changed it. The pointer frees it at the end of
        // each round.
        std::unique_ptr<QWidget> window = platform::LoadWindowResource(QString::fromLatin1(resource.name));
        ASSERT_NE(window, nullptr) << resource.name;
        for (const Outlet& outlet : resource.outlets) {
            // The search is by name for any widget, so one of the wrong class is reported by the
            // class check and not as missing.
            QWidget* widget = window->findChild<QWidget*>(QString::fromLatin1(outlet.name));
            ASSERT_NE(widget, nullptr) << resource.name << " " << outlet.name;
            // The exact class is compared, and a subclass would fail.
            EXPECT_STREQ(widget->metaObject()->className(), outlet.className) << resource.name << " " << outlet.name;
            const QVariant action = widget->property("action");
            if (outlet.action) {
                EXPECT_EQ(action.toString().toStdString(), outlet.action) << resource.name << " " << outlet.name;
            }
        }
    }
    // Loaded once more because the windows of the loop are gone. The tabs need checks that the
    // outlet table cannot express: their order and their titles.
    std::unique_ptr<QWidget> prefs = platform::LoadWindowResource(QStringLiteral("PreferencesDialog"));
    auto* pages = prefs->findChild<QTabWidget*>(QStringLiteral("pages"));
    // Object name and visible title of each page, in tab order. The names are what code uses to
    // find a page, so they must hold even if a title changes.
    const char* tabs[][2] = { { "general", "General" }, { "interface", "Interface" }, { "graphics", "Graphics" },
        { "background", "Background" }, { "audio", "Audio" }, { "players", "Players" }, { "favorites", "Favorites" } };
    // Stops on a wrong count, because widget(i) is null for a page that does not exist.
    ASSERT_EQ(pages->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName().toStdString(), tabs[i][0]);
        EXPECT_EQ(pages->tabText(i).toStdString(), tabs[i][1]);
    }
    for (const char* name : { "played", "recent", "name", "location", "address", "timeout" })
        EXPECT_EQ(prefs->findChild<QWidget*>(QString::fromLatin1(name))->property("textDelegate").toString(), "owner");
    for (const char* name : { "player", "games" })
        EXPECT_EQ(prefs->findChild<QWidget*>(QString::fromLatin1(name))->property("delegate").toString(), "owner");
}

TEST_F(PreferencesTest, OptionSheetsStoreOnOkAndKeepEverythingOnCancel)
{
    // A sheet is run once for Cancel and once for OK, and each run needs a fresh one, so a case
    // holds a function that makes it instead of the sheet itself.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<clGameOptions>()> make;
        std::vector<const char*> toggled;
        std::function<void()> check; // after OK
    };
    const Case cases[] = {
        { "puzzle", [] { return std::make_unique<clPuzzleOptions>("Four Rivers"); }, {}, [] {} },
        { "wall", [] { return std::make_unique<clWallOptions>("Great Wall"); }, { "shading" },
            [] {
                EXPECT_FALSE(gSettings.gameShading);
                // The last argument is what GroupFlag returns when nothing is stored. It is the
                // opposite of the expected value, so a flag that was never written fails the
                // check.
                EXPECT_FALSE(GroupFlag("Ann", "Great Wall", "Shading", true));
            } },
        { "memory", [] { return std::make_unique<clMemoryOptions>("Pelmanism"); }, { "keep", "quick" },
            [] {
                // The keep box files its answer under the name "Shading" in the game's own group,
                // so the stored name differs from the widget's.
                EXPECT_FALSE(GroupFlag("Ann", "Pelmanism", "Shading", true));
                EXPECT_TRUE(GroupFlag("Ann", "Pelmanism", "Quick", false));
            } },
        { "solitaire",
            [] {
                auto sheet = std::make_unique<clSolitaireOptions>("Crazy Quilt");
                // The box is disabled unless automatic play is offered, and clicking it would then
                // change nothing.
                sheet->autoPlayOffered = true;
                return sheet;
            },
            { "autoplay" }, [] { EXPECT_FALSE(GroupFlag("Ann", "Crazy Quilt", "AutoPlay", true)); } },
    };
    for (const Case& c : cases) {
        // An accepted sheet changes these global settings, so each case starts again from the same
        // three values.
        gSettings.gameShading = true;
        gSettings.quick = false;
        gSettings.autoPlay = true;
        // Cancel has to come first. It stores nothing, so the OK round still finds the default
        // flag; the other way round, the second sheet would open with the flag already stored and
        // its first check would fail.
        for (bool ok : { false, true }) {
            std::unique_ptr<clGameOptions> sheet = c.make();
            // A family head without a stored flag is a favourite, as the game list shows it.
            const bool byDefault = IsDefaultFavourite(sheet->GetGameName());
            RunOn(*sheet, &fMain, [&](QWidget* w) {
                EXPECT_EQ(Checked(w, "favorite"), byDefault) << c.what;
                // Each box is clicked in both rounds, so Cancel has real changes to throw away.
                Click(w, "favorite");
                for (const char* name : c.toggled)
                    Click(w, name);
                Click(w, ok ? "accept" : "cancel");
            });
            // After OK the flag is the reverse of the default: true becomes false and false
            // becomes true. After Cancel ok is false, and false != byDefault is byDefault itself,
            // so the flag is as it was.
            EXPECT_EQ(GroupFlag("Ann", sheet->GetGameName(), "Favorite", byDefault), ok != byDefault)
                << c.what;
            if (ok) {
                c.check();
            } else {
                // Cancel must leave the live settings alone too, not just the stored ones.
                EXPECT_TRUE(gSettings.gameShading && !gSettings.quick && gSettings.autoPlay) << c.what;
            }
        }
    }
}

TEST_F(PreferencesTest, AnUnnamedGameFilesItsFlagAsGame)
{
    // A null name is replaced by "GAME", both in the label of the box and in the group where the
    // flag is stored.
    clPuzzleOptions sheet(nullptr);
    RunOn(sheet, &fMain, [](QWidget* w) {
        EXPECT_EQ(Find<QCheckBox>(w, "favorite")->text(), QStringLiteral("Include GAME in Favorites"));
        Click(w, "favorite");
        Click(w, "accept");
    });
    // With false as the fallback, true can only come from a stored flag.
    EXPECT_TRUE(GroupFlag("Ann", "GAME", "Favorite", false));
}

TEST_F(PreferencesTest, SolitaireWithoutAutomaticPlayLeavesItAlone)
{
    gSettings.autoPlay = true;
    // autoPlayOffered is left as it is, which is what disables the box.
    clSolitaireOptions sheet("Crazy Quilt");
    RunOn(sheet, &fMain, [](QWidget* w) {
        EXPECT_FALSE(Find(w, "autoplay")->isEnabled());
        Click(w, "accept");
    });
    EXPECT_TRUE(gSettings.autoPlay);
    // True is also the fallback, so this shows that no false was stored but not whether anything
    // was. The key is read directly below to settle that.
    EXPECT_TRUE(GroupFlag("Ann", "Crazy Quilt", "AutoPlay", true));
    clPrefKey key;
    ASSERT_TRUE(gSettings.OpenGameKey(&key, "Crazy Quilt"));
    // GetBool leaves the variable alone when the value is absent. It would become true if true had
    // been stored, and a stored false is ruled out above, so false here means that OK wrote
    // nothing for the disabled box.
    bool written = false;
    key.GetBool("AutoPlay", written);
    key.Close();
    EXPECT_FALSE(written);
}

TEST_F(PreferencesTest, MatchingSheetEnablesWellsAndRoundTripsColours)
{
    // The layout's name stands in the favourite box, so it is set before the sheet is made.
    std::snprintf(gSettings.layoutName, sizeof gSettings.layoutName, "Turtle");
    gSettings.shading = true;
    gSettings.shadeColor = 0x808080;
    clMatchingOptions sheet;
    RunOn(sheet, &fMain, [](QWidget* w) {
        EXPECT_EQ(Find<QCheckBox>(w, "favorite")->text(), QStringLiteral("Include Turtle in Favorites"));
        auto* shade = Find<platform::ColourWell>(w, "shadecolor");
        // A grey has three equal channels, so it shows that the colour arrives but not in which
        // order; the colour chosen later does that.
        EXPECT_EQ(shade->colour(), QColor(0x80, 0x80, 0x80));
        EXPECT_TRUE(shade->isEnabled());
        // Shading governs both its colour well and the dynamic box. Clicking it off and on again
        // shows that they follow each change, not just the state at opening.
        Click(w, "shading");
        EXPECT_FALSE(shade->isEnabled());
        EXPECT_FALSE(Find(w, "dynamic")->isEnabled());
        Click(w, "shading");
        EXPECT_TRUE(Find(w, "dynamic")->isEnabled());
        // Each well hangs on its own box: shading is on here, yet the blocked colour stays
        // disabled until its own box is ticked.
        EXPECT_FALSE(Find(w, "blockcolor")->isEnabled());
        Click(w, "blocked");
        EXPECT_TRUE(Find(w, "blockcolor")->isEnabled());
        // Picks the colour on the well directly, with no colour panel to answer.
        shade->chooseColour(QColor(0x12, 0x34, 0x56));
        Click(w, "accept");
    });
    // Red is in the high byte: 0x12, 0x34 and 0x56 become 0x123456. Three different channels would
    // expose a swapped order.
    EXPECT_EQ(gSettings.shadeColor, 0x123456u);
    EXPECT_TRUE(gSettings.blockShading);
}

TEST_F(PreferencesTest, EditorSheetRefusesAnEmptyRequiredName)
{
    clEditorOptions sheet;
    sheet.SetLayoutName("Bridge");
    RunOn(sheet, &fMain, [](QWidget* w) {
        EXPECT_EQ(Find<QCheckBox>(w, "favorite")->text(), QStringLiteral("Include Layout Editor in Favorites"));
        EXPECT_EQ(Find<QLineEdit>(w, "edit")->text(), QStringLiteral("Bridge"));
        // Type replaces the whole text, so "Bridge" is gone and the field is empty.
        Type(w, "edit", QString());
        Click(w, "accept");
        EXPECT_TRUE(w->isVisible()) << "an empty name is refused";
        // The refused OK has left the sheet open, so the responder must end it for Run to return.
        Click(w, "cancel");
    });
    EXPECT_FALSE(sheet.IsAccepted());
    // Starts as "x" so that the empty result shows that GetLayoutName wrote to the buffer and did
    // not leave it untouched.
    char name[64] = "x";
    sheet.GetLayoutName(name, sizeof name);
    EXPECT_STREQ(name, "");
    // A second sheet without a preset name: what is typed is enough for OK, and the name is read
    // from it after the window has closed.
    clEditorOptions named;
    RunOn(named, &fMain, [](QWidget* w) {
        Type(w, "edit", QStringLiteral("Castle"));
        Click(w, "accept");
    });
    named.GetLayoutName(name, sizeof name);
    EXPECT_STREQ(name, "Castle");
}
