/*
 * Runs the preferences sheet and hands what the user does in it to the page concerned. Run creates
 * the controller before loading the resource, and OnInit then binds the pages to their tabs by
 * index, so kTabs and Pages() must keep the same order. OK and Apply both go through StorePages,
 * which stores the visited pages and then carries out a waiting player switch. The event handlers
 * finish with UpdateControls, which refreshes only the selected page, and that only once it has
 * been visited.
 */
#include "dialogs/clPreferencesDialog.h"

#include "dialogs/clLegend.h"
#include "framework/clGame.h"
#include "library/ui/clWindow.h"
#include "shell/clInterface.h"
#include "shell/clSettings.h"

#include <QColorDialog>
#include <QTabWidget>

namespace {

// Tab order; the identifiers are the tab items' object names in the resource.
constexpr const char* kTabs[] = { "general", "interface", "graphics", "background", "audio", "players",
    "favorites" };

} // namespace

void KWBPreferencesDialog::changeColor(QObject* sender)
{
    auto* panel = qobject_cast<QColorDialog*>(sender);
    // The cast gives null for a sender that is not a colour dialog, and the back pointer is null
    // once the sheet is gone; either way the colour is dropped.
    if (!preferencesdialog_ || !panel)
        return;
    const QColor colour = panel->currentColor();
    // Packs the channels as 0xRRGGBB: red 255, green 128 and blue 0 become 0xFF8000.
    preferencesdialog_->Background().SetColour(
        u32(colour.red() & 0xFF) << 16 | u32(colour.green() & 0xFF) << 8 | u32(colour.blue() & 0xFF));
    preferencesdialog_->UpdateControls();
}

clPreferencesDialog::clPreferencesDialog() = default;

clPreferencesDialog::~clPreferencesDialog()
{
    // The controller is shared and may outlive this object, so its back pointer is cleared here.
    if (fController)
        fController->setPreferencesdialog(nullptr);
    // The pointer is already null if the window took the panel with it, and deleting null does
    // nothing.
    delete fColourPanel.data();
}

void clPreferencesDialog::Run(clWindow* parent)
{
    if (parent)
        Run(parent->GetWindow());
}

void clPreferencesDialog::Run(QWidget* parent)
{
    if (!parent)
        return;
    // OnInit and Is read fController, so it is set before Load and DoModal.
    fController = std::make_shared<KWBPreferencesDialog>();
    fController->setPreferencesdialog(this);
    if (!Load(std::static_pointer_cast<KWBPropertySheet>(fController), QStringLiteral("PreferencesDialog"), parent))
        return;
    DoModal();
}

void clPreferencesDialog::Close()
{
    // The two table pages let go of their tables while the sheet still exists; a page that was
    // never bound is skipped.
    if (players.IsBound())
        players.Detach();
    if (favorites.IsBound())
        favorites.Detach();
    if (fColourPanel)
        fColourPanel->hide();
    clPropertySheet::Close();
}

void clPreferencesDialog::OnInit()
{
    clPropertySheet::OnInit();
    auto* tabView = fController->outlet<QTabWidget>("pages");
    fController->WatchTabView(tabView);
    SetTabView(tabView);
    SetApplyButton(fController->outlet("apply"));
    const auto pages = Pages();
    for (u32 i = 0; i < pages.size(); ++i) {
        // One index serves as tab name, page and sheet position: 4 is "audio" in all three. A page
        // that fails to initialize is left out of the sheet but still gets its controller.
        if (pages[i]->Initialize(fController->outlet(kTabs[i])))
            SetPage(i, pages[i]);
        pages[i]->SetController(fController.get());
    }
    players.SetSheet(this);
    favorites.SetSheet(this);
    // The page is selected first because UpdateControls works on the selected tab.
    SelectPage(gSettings.page);
    UpdateControls();
}

bool clPreferencesDialog::StoreVisitedPages()
{
    bool refused = false;
    const auto pages = Pages();
    for (u32 i = 0; i < pages.size(); ++i) {
        // Unvisited pages are not asked to store. A refusal is only remembered, so the pages after
        // it still store their edits.
        if (IsVisited(i) && !pages[i]->OnAccept())
            refused = true;
    }
    return !refused;
}

bool clPreferencesDialog::StorePages()
{
    const bool stored = StoreVisitedPages();
    SwitchPlayer();
    return stored;
}

bool clPreferencesDialog::StoreBeforeNewPlayer()
{
    const bool stored = StoreVisitedPages();
    // The added player takes over: no switch to the row that was selected is left waiting.
    fPendingPlayer.clear();
    return stored;
}

void clPreferencesDialog::SwitchPlayer()
{
    // The name is taken and cleared before anything else, so a later Apply does not repeat the
    // switch.
    const QByteArray name = fPendingPlayer.toUtf8();
    fPendingPlayer.clear();
    if (name.isEmpty() || name == gSettings.player)
        return;
    // A game in progress makes the switch itself; without one, only the settings change player.
    if (gCurrentGame)
        gCurrentGame->SelectPlayer(name.constData());
    else
        gSettings.SwitchPlayer(name.constData());
    ResetPages();
    gInterface.RefreshWindows();
    UpdateControls();
}

bool clPreferencesDialog::OnAccept()
{
    // A refusing page stops the base call, so the sheet is not accepted.
    return StorePages() && clSheet::OnAccept();
}

void clPreferencesDialog::Apply()
{
    StorePages();
}

void clPreferencesDialog::UpdateControls()
{
    clPropertySheet::UpdateControls();
    const u32 selected = GetTabControl().GetSelectedIndex();
    if (selected < Pages().size() && IsVisited(selected))
        Pages()[selected]->UpdateControls();
}

bool clPreferencesDialog::Is(QObject* sender, const char* outlet) const
{
    // The null test matters: an outlet that is not found could otherwise equal a null sender and
    // count as a match.
    return sender && fController && sender == fController->outlet(outlet);
}

void clPreferencesDialog::ButtonPressed(QObject* sender)
{
    clPropertySheet::ButtonPressed(sender);
    if (Is(sender, "apply"))
        Apply();
    else if (Is(sender, "download"))
        gInterface.OpenHelpAnchor("tiles"); // how tile sets are added, without the web site
    else if (Is(sender, "colorbutton"))
        background.ChooseColour();
    else if (Is(sender, "browsebutton"))
        background.Browse();
    else if (Is(sender, "defaultbutton"))
        background.DefaultButton();
    else if (Is(sender, "globalbutton"))
        background.GlobalButton();
    else if (Is(sender, "preview"))
        audio.Preview();
    else if (Is(sender, "browse"))
        audio.Browse();
    else if (Is(sender, "reset"))
        audio.Reset();
    else if (Is(sender, "resetall"))
        audio.ResetAll();
    else if (Is(sender, "addplayer"))
        players.AddPlayer();
    else if (Is(sender, "deleteplayer"))
        players.DeletePlayer();
    else if (Is(sender, "addgame"))
        favorites.AddGame();
    else if (Is(sender, "deletegame"))
        favorites.DeleteGame();
    else if (Is(sender, "resetdefaults"))
        favorites.ResetDefaults();
    // Runs for unmatched buttons too, since a page's own control may have changed what is enabled.
    UpdateControls();
}

void clPreferencesDialog::PopupValueChanged(QObject* sender)
{
    clPropertySheet::PopupValueChanged(sender);
    if (Is(sender, "type") && audio.IsBound())
        audio.ShowSelected();
    UpdateControls();
}

void clPreferencesDialog::TextFieldChanged(QObject* sender)
{
    clPropertySheet::TextFieldChanged(sender);
    UpdateControls();
}

void clPreferencesDialog::TableSelectionChanged(QObject* sender)
{
    clPropertySheet::TableSelectionChanged(sender);
    // Index 5 is the Players page in kTabs and Pages(); a selection on another page only refreshes
    // the controls.
    if (GetTabControl().GetSelectedIndex() == 5 && players.IsBound())
        players.LoadFields();
    UpdateControls();
}

QColorDialog* clPreferencesDialog::ColourPanel()
{
    // Returns the existing panel, or null while there is no window to own a new one.
    if (fColourPanel || !fController || !fController->window())
        return fColourPanel;
    fColourPanel = new QColorDialog(fController->window());
    fColourPanel->setOption(QColorDialog::NoButtons);
    fColourPanel->setOption(QColorDialog::DontUseNativeDialog);
    fColourPanel->setWindowTitle(QStringLiteral("Colors"));
    fColourPanel->setWindowFlag(Qt::Tool);
    // The controller is the connection's context, so the connection ends with it. The panel is
    // captured as a guarded pointer, which turns null if the panel is deleted.
    QObject::connect(fColourPanel.data(), &QColorDialog::currentColorChanged, fController.get(),
        [controller = fController.get(), panel = fColourPanel] { controller->changeColor(panel); });
    return fColourPanel;
}

void InstallPreferencesHooks(clInterfaceHooks& hooks)
{
    hooks.showPreferences = [](QWidget* parent) {
        clPreferencesDialog dialog;
        dialog.Run(parent);
    };
    InstallLegendHooks(hooks);
}
