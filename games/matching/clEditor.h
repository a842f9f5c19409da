// The layout editor as a game: the player places blank tiles on the grid with the mouse, stacks
// and deletes them, names, saves, opens and imports layouts, and test-plays them.
#pragma once

#include "framework/clGame.h"
#include "games/matching/clEditorModel.h"

#include <functional>
#include <memory>
#include <string>

class clTileView;

// What the editor's menus show.
struct clEditorMenuState {
    bool canUndo = false;
    bool canRedo = false;
    bool hasSnapshot = false;
    bool favorite = false;
    u32 gridMode = kEditorGridLarge;
};

// What the editor needs of the shell and the dialogs; the shell installs them when it creates the
// editor. A missing one does nothing and answers "no", "cancelled" or false.
struct clEditorServices {
    // The status text, the tile-count pane and the play window's title.
    std::function<void(const char* text)> setStatusText;
    std::function<void(const char* text)> setTilesPane;
    std::function<void(const char* title)> setWindowTitle;
    // The editor's main menu and status panes; and the menus' enabled and checked states.
    std::function<void()> buildMenus;
    std::function<void(const clEditorMenuState& state)> updateMenus;
    // Before the first picture: hides the game list and switches to the abstract tile set. After
    // it: shows the play window.
    std::function<void()> leaveGameList;
    std::function<void()> showPlayWindow;
    // At the end: the status panes go and the tile set chosen meanwhile is kept for next time.
    std::function<void()> leavePlayWindow;
    // A yes/no question on the play window; a message on it.
    std::function<bool(const char* question)> ask;
    std::function<void(const char* message)> showMessage;
    // The file chooser (open, import) and the save panel with its default name; empty when cancelled.
    std::function<std::string()> chooseFile;
    std::function<std::string(const char* defaultName)> chooseSavePath;
    // The options sheet: edits the name, which must not stay empty when required; false when cancelled.
    std::function<bool(std::string* name, bool required)> editOptions;
    // The settings: the test-play flag, the "gridsize" value and the editor's "Favorite" flag.
    std::function<void(bool on)> setTestPlay;
    std::function<void(u32 mode)> storeGridSize;
    std::function<void(bool on)> storeFavorite;
    // The stored Favorite flag; the options sheet's check box changes it too.
    std::function<bool()> storedFavorite;
    // The layout index gained or retitled a row: the game list's table follows it.
    std::function<void()> layoutsChanged;
    // Opens a help topic; starts a game by name with a file argument.
    std::function<void(const char* topic)> openHelp;
    std::function<void(const char* name, const char* file)> requestLaunch;
};

class clEditor : public clGame {
public:
    explicit clEditor(clEditorServices services = {}, u32 gridMode = kEditorGridLarge, bool favorite = false);
    ~clEditor() override;

    bool Initialize() override;
    void Terminate() override;
    void New() override;
    void Select() override;
    void Open() override;
    void Save() override;
    void Undo() override;
    void Redo() override;
    void Snapshot() override;
    void UndoSnap() override;
    void Rules() override;
    void Accept() override;
    void Options() override;
    void Favorites() override;
    void MouseDown(const clPoint* point) override;
    void MouseUp(const clPoint* point) override;
    // A tile being placed is dropped: the release that follows places nothing.
    bool EndPendingInput() override;
    void RightMouseDown(const clPoint* point) override;
    void MouseDragged(const clPoint* point) override;
    void Refresh() override;
    void OpenFile(const char* title) override;
    void SetView(u32 mode) override;
    void UpdateTitle() override;

    void BuildMenus();
    void UpdateMenus();
    bool IsFavorite() const;
    void Redraw();
    void OfferSave();
    void Import();
    void OpenLayout();
    bool SaveLayoutAs();
    bool PlaceTile(const clPoint* point);
    bool DeleteTile(const clPoint* point);

    clEditorModel& Model() { return fModel; }
    clTileView* TileView() { return fTileView.get(); }
    bool IsPlacing() const { return fPlacing; }

private:
    clEditorSnap Snap(const clPoint* point);
    void Status(const char* text);
    void ShowTileCount();
    void RedrawOrder();
    bool Ask(const char* question);
    // The index row of the file the layout was last saved to or opened from, unchanged since.
    bool SavedRow(u32* row) const;
    void Tell(const std::string& message);

    clEditorServices fServices;
    clEditorModel fModel;
    std::unique_ptr<clTileView> fTileView;
    bool fPlacing = false;
    bool fFavorite = false;
};
