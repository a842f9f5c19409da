// The current player's settings, the global settings, the window frames and the run-time
// flags the shell and the games share; loaded from and saved to the preferences store.
#pragma once

#include "framework/clDealSettings.h"
#include "framework/clSavedGame.h"
#include "framework/clTileSetList.h"
#include "library/core/clGeometry.h"
#include "library/core/clTypes.h"

#include <QCborMap>

#include <functional>
#include <string>
#include <vector>

class clPrefKey;
class clListBox;
class clPopupList;

// Background kinds (the display's meaning of each is its own).
enum : i64 {
    kBackgroundDefault = 0,
    kBackgroundSolid = 1,
    kBackgroundFaded = 2,
};

class clSettings {
public:
    // Asks for the first player's name (the name dialog); false when the player gave up.
    // The answer is checked again with CheckPlayerName before it is used.
    using NameAsker = std::function<bool(char* name, u32 length)>;

    clSettings() = default;
    clSettings(const clSettings&) = delete;
    clSettings& operator=(const clSettings&) = delete;

    // The start-up load: the data folder, the global keys, then the current player (or the
    // first one stored); with no player at all the name asker names one, who is created and
    // saved. False when no player exists and none was named.
    bool Load();
    void LoadGlobal();
    bool LoadPlayer();
    bool LoadFirstPlayer();
    // Writes the default of every per-player key under the new player's group, and as
    // "position" the current play window frame. The fields in memory stay as they are.
    void CreatePlayer(const char* name);
    void SavePlayer();
    void SaveGlobal();
    void Save();

    void SetNameAsker(NameAsker asker) { fNameAsker = std::move(asker); }
    const NameAsker& GetNameAsker() const { return fNameAsker; }
    // What the start-up has to tell the player before any window shows (damaged or unwritable
    // settings); the dialogs install a message box. Nothing is told without one.
    using NoticeTeller = std::function<void(const char* text)>;
    void SetNoticeTeller(NoticeTeller teller) { fNoticeTeller = std::move(teller); }
    const NoticeTeller& GetNoticeTeller() const { return fNoticeTeller; }
    void TellNotice(const char* text) const
    {
        if (fNoticeTeller && text)
            fNoticeTeller(text);
    }

    // A null name, or one CheckPlayerName refuses, is ignored.
    void SetPlayer(const char* name);
    // A game's change of player: the current player's keys saved, then the named player's
    // loaded (created with the defaults when it has no group yet).
    void SwitchPlayer(const char* name);
    void DeletePlayer(const char* name);
    // One item per player stored, in the store's order, with the current player selected.
    void FillPlayerPopup(clPopupList* popup);
    void FillPlayerList(clListBox* list);

    // Groups of the store. The player and game forms answer false for a null name and without
    // a player; a game's name never splits the path (a backslash in it is replaced).
    static bool OpenRootKey(clPrefKey* key);
    static bool CreateRootKey(clPrefKey* key);
    static bool OpenPlayersKey(clPrefKey* key);
    static bool CreatePlayersKey(clPrefKey* key);
    static bool OpenSoundsKey(clPrefKey* key);
    static bool CreateSoundsKey(clPrefKey* key);
    static bool OpenPlayerKey(clPrefKey* key, const char* name);
    static bool CreatePlayerKey(clPrefKey* key, const char* name);
    bool OpenCurrentPlayerKey(clPrefKey* key) const;
    bool CreateCurrentPlayerKey(clPrefKey* key) const;
    bool OpenGameKey(clPrefKey* key, const char* game) const;
    // The current player's dictionary in one copy, empty when there is none: what OpenGameKey
    // opens a game's group in, for a caller that reads every game's group at once.
    QCborMap CopyPlayerDictionary() const;
    bool CreateGameKey(clPrefKey* key, const char* game) const;
    // A game's own group: its deal number under numberKey, its favourite mark (the game table's
    // default when the group has none) and its background (the player's own without a group).
    // `more` reads or writes the family's own keys in the group; it is not called without one.
    void LoadGameGroup(
        const char* game, const char* numberKey, const std::function<void(clPrefKey& group)>& more = {});
    void SaveGameGroup(const char* game, const char* numberKey, u32 number,
        const std::function<void(clPrefKey& group)>& more = {}) const;
    // What a deal reads of these settings: the questions, climb mode, Game Saving, the player whose
    // autosave it is and the deal number.
    clDealSettings DealSettings() const;
    // The header a saved game of the deal on screen gets: its number and winnable mark from here.
    clSavedGameHeader SavedGameHeader(const char* game, i32 tenths) const
    {
        return { .name = game, .number = gameNumber, .time = u32(tenths), .winnable = winnable };
    }

    void SetCurrentGame(const char* name);
    // A game's stored "Favorite" flag was changed outside the game's own command (its options
    // sheet, the Favorites page): when it is the game on screen, its flag and the Game menu's
    // "Include in Favorites" follow, so that leaving the game does not write the old value back.
    void FavouriteStored(const char* game, bool on);
    // "<score base address>/<game key>.html" in one static 256-byte buffer that the next call
    // overwrites.
    const char* GetScorePageUrl() const;
    void SetGameNumber(u32 number) { gameNumber = number; }
    void SetLayoutName(const char* name);
    void SetSortColumn(const char* id);
    void SetScoreName(const char* text);
    void SetScoreLocation(const char* text);
    void SetScoreEmail(const char* text);
    void SetTilesFile(const char* file);
    const char* GetTilesFile() const { return tiles; }

    // The tile-set catalogue (clSettingsTileSets.cpp). Files compare without regard to case.
    void ScanTileSets();
    void FindTileSetIndices();
    u32 GetTileSetCount() const { return tileSets.Count(); }
    clTileSetInfo* GetTileSet(u32 index) const { return tileSets.Entry(index); }
    clTileSetInfo* GetCurrentTileSet() const;
    clTileSetInfo* GetNormalTileSet() const { return tileSets.Entry(normalIndex); }
    clTileSetInfo* GetAbstractTileSet() const { return tileSets.Entry(abstractIndex); }
    void SetTilesByDescription(const char* description);
    const char* GetTilesDescription() const;
    void StoreNormalTileSet();
    void StoreAbstractTileSet();
    // "tiles" := the normal (or abstract) set, then the selector shows it (the interface's tile-set
    // choice, the display's reload and the legend's redraw, installed by the shell).
    void UseNormalTileSet();
    void UseAbstractTileSet();
    void SetTileSetSelector(std::function<void(u32 index)> selector)
    {
        fTileSetSelector = std::move(selector);
    }
    void BuildTileSetMenu();
    void UpdateTileMenus(bool abstract);
    void FillTileSetPopup(clPopupList* popup, bool abstract) const;

    void SetMainWindowFrame(const clRect& frame) { listWindowFrame = frame; }
    void SetGameWindowFrame(const clRect& frame) { playWindowFrame = frame; }
    // The frame when it is not empty and lies at least partly on an attached screen, moved
    // inside that screen's free area and shrunk to it where it is larger.
    bool GetMainWindowFrame(clRect* out) const;
    bool GetGameWindowFrame(clRect* out) const;
    bool IsAutomaticTileSize() const;

    void SetSolidColor(u32 rgb);
    void SetSavedSolidColor(u32 rgb);
    void SetFadedColor(u32 rgb);
    void SetSavedFadedColor(u32 rgb);
    void SetImage(const char* file);
    void SetSavedImage(const char* file);
    void RestoreBackground();
    void LoadBackground(clPrefKey* key, bool reset);
    void SaveBackground(clPrefKey* key) const;
    // "vozk.png", then the pictures of the folder "images" of the working folder.
    void FillBackgroundImagePopup(clPopupList* popup) const;

    // The fields, read and written directly by every subsystem.
    char sourceTag[64] = "";
    char player[64] = "";
    char currentGame[64] = "";
    bool help = true;
    // The score site does not exist yet: its host lies in the reserved ".invalid" domain, so
    // nothing is ever sent anywhere by accident until a real one is configured.
    char scoreListingUrl[240] = "http://scores.tilvora.invalid/topscores/scores/vozk/listing.html";
    char scoreBaseUrl[240] = "http://scores.tilvora.invalid/topscores/scores/vozk";
    char submissionUrl[240] = "http://scores.tilvora.invalid/topscores/vozk/submit.php";
    // Base address of the web site's pages (a page name follows it).
    char webSiteUrl[240] = "http://www.tilvora.invalid/";
    bool sounds = true;
    bool toolbar = true;
    bool gameToolbar = true;
    bool statusBar = true;
    bool showTimer = true;
    bool dateTime = true;
    bool autoScroll = true;
    bool disableUnified = false;
    bool autoSave = true;
    bool prompt = false;
    bool confirm = false;
    bool blockDrag = true;
    bool animation = true;
    bool dealAnimation = false;
    bool undoAnimation = true;
    bool climbMode = false;
    bool forceVirtual = false;
    u32 virtualWidth = 720;
    u32 virtualHeight = 540;
    char tiles[1024] = "vozk.tiles";
    char symbolFile[1024] = "vozk.symbol";
    char normal[1024] = "vozk.tiles";
    char abstract[1024] = "vozk.tiles";
    i64 currentBackground = kBackgroundFaded;
    i64 savedBackground = kBackgroundFaded;
    u32 currentColor = 0x00FF00;
    u32 savedColor = 0x00FF00;
    char currentImage[1024] = "vozk.png";
    char savedImage[1024] = "vozk.png";
    u32 minTileWidth = 0;
    u32 maxTileWidth = 0;
    u32 minTileHeight = 0;
    u32 maxTileHeight = 0;
    i32 view = 0;
    u32 group = 0;
    char sort[64] = "";
    bool ascend = true;
    bool large = false;
    u32 played = 5;
    u32 recent = 5;
    u32 page = 0;
    char name[64] = "";
    char location[64] = "";
    char email[64] = "";
    i32 timeout = 15;
    bool guaranteed = true;
    bool shading = true;
    u32 shadeColor = 0x808080;
    bool blockShading = false;
    u32 blockColor = 0;
    bool freeShading = false;
    u32 freeColor = 0xFFFF80;
    bool highlighting = false;
    u32 highlightColor = 0xFF0000;
    bool dynamicShading = true;
    i32 gridSize = 0;
    bool editorTestPlay = false;
    bool gameListCurrent = false;
    bool finished = true;
    bool abstractTiles = false;
    bool virtualPlayField = true;
    u32 gameNumber = 0;
    bool winnable = true;
    bool favourite = false;
    bool autoPlay = true;
    bool gameShading = true;
    bool quick = false;
    clTileSetList tileSets;
    u32 normalIndex = 0;
    u32 abstractIndex = 0;
    char layoutName[1024] = "Standard";
    clRect listWindowFrame;
    clRect playWindowFrame;

private:
    // The names of the stored players that pass the name check, in the store's order.
    static std::vector<std::string> PlayerNames();

    NameAsker fNameAsker;
    NoticeTeller fNoticeTeller;
    std::function<void(u32 index)> fTileSetSelector;
};

extern clSettings gSettings;

// Writes the rect as its 8 stored bytes (top, left, bottom, right; 16-bit little-endian) and
// reads it back; a shorter stored value replaces only the bytes it holds.
void SetRectValue(clPrefKey& key, const char* name, const clRect& rect);
void GetRectValue(clPrefKey& key, const char* name, clRect& rect);
