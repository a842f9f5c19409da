// The base of every object that can be the current game, and the base game that loads the
// resources all games share.
#pragma once

#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <functional>

class clCheckedFile;

// What the base game's bodies need of the layers above this one (the settings, the windows,
// the display, the interface hub and the layout index). The shell installs them at start-up;
// a missing one does nothing and answers false or 0.
struct clGameServices {
    // Settings: the tile-set catalogue and the player.
    std::function<void()> scanTileSets;
    std::function<u32()> tileSetCount;
    std::function<bool()> hasCurrentTileSet; // an entry is the "tiles" file
    std::function<void(const char* file)> setTilesFile;
    std::function<void()> storeNormalTileSet;
    std::function<void()> findTileSetIndices;
    std::function<const char*()> playerName;
    std::function<void()> savePlayer;
    std::function<void(const char* name)> setPlayer;
    std::function<bool()> loadPlayer;
    std::function<void(const char* name)> createPlayer;
    // The layout index of the matching games.
    std::function<bool()> buildLayoutIndex;
    std::function<void()> freeLayoutIndex;
    // Windows, display, help and launching.
    std::function<void()> closeSplashScreen;
    std::function<void(const char* title)> setListWindowTitle;
    std::function<void()> refreshPlayWindow;
    std::function<void()> reloadTiles;
    std::function<void()> paintBackground;
    std::function<void()> showHelp;
    std::function<void(const char* name, const char* path)> requestLaunch;
};

void SetGameServices(clGameServices services);
const clGameServices& GameServices();

class clGame {
public:
    clGame() = default;
    virtual ~clGame();
    clGame(const clGame&) = delete;
    clGame& operator=(const clGame&) = delete;

    // The slots, in their fixed order.
    // The base bodies are the program's start-up and shut-down of what every game shares: Initialize
    // loads the tile-set catalogue and the default tile set and builds the layout index, Terminate
    // frees the layout index. A game's own Terminate therefore does not end with clGame::Terminate()
    // unless it means to take the layout index away from every game after it.
    virtual bool Initialize();
    virtual void Terminate();
    virtual void New() { }
    virtual void Select() { }
    virtual void Next() { }
    virtual void Previous() { }
    virtual void Restart() { }
    virtual void Random() { }
    virtual void Open() { }
    virtual void Save() { }
    virtual void Undo() { }
    virtual void Redo() { }
    virtual void Snapshot() { }
    virtual void UndoSnap() { }
    virtual void BulkUndo() { }
    virtual void Rules();
    virtual void Hint() { }
    virtual void Accept() { }
    virtual void AutoMove() { }
    virtual void Shuffle() { }
    virtual void Pause() { }
    virtual bool IsPaused() { return false; }
    virtual void Options() { }
    virtual void Statistics() { }
    virtual void ShowDiscards() { }
    virtual void Favorites() { }
    virtual void Winnable() { }
    virtual void GameSaving() { }
    virtual void AutoPlay() { }
    virtual void MouseDown(const clPoint*) { }
    virtual void MouseUp(const clPoint*) { }
    virtual void RightMouseDown(const clPoint*) { }
    virtual void MouseMoved(const clPoint*) { }
    virtual void MouseDragged(const clPoint*) { }
    virtual void KeyDown(signed char) { }
    virtual void WindowDidUpdate() { }
    virtual void HandlePopupList() { }
    virtual void SelectPlayer(const char* player);
    virtual void Refresh();
    virtual void RefreshList() { }
    virtual bool IsGameList() { return false; }
    virtual bool LaunchGame(const char*) { return false; }
    virtual void OpenFile(const char* path);
    // A file its game's rules have read and replayed already: a game that can take that reading
    // takes it, any other opens the file as OpenFile does.
    virtual void OpenCheckedFile(const char* path, clCheckedFile& checked);
    virtual void SetView(u32) { }
    virtual void Reset() { }
    virtual void LargeIcons() { }
    virtual void UpdateTitle();

    // Not a slot: ends what the last press left open before another press or any command reaches
    // the game (a held tile goes back to its place and its drag ends, a pair shown for a moment
    // is taken). The hub calls it; the release that follows then finds nothing held. True when
    // ending it finished the game (its end or stuck sheet came up): the input that asked was aimed
    // at the position before that sheet, so the hub drops it.
    virtual bool EndPendingInput() { return false; }
    // Not a slot: the game in play is given up as New gives it up (the resign question when it is
    // in progress, its result recorded where the game belongs, its autosave removed), without a
    // new deal. False when the player keeps it. A game with nothing to give up answers true.
    virtual bool GiveUp() { return true; }

private:
    static bool Fail(const char* text);
};

// The one current game, owned through this pointer; null during start-up and shutdown.
extern clGame* gCurrentGame;
