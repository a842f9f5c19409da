/*
 * Moves the settings between the preference store and the fields of one object, with a root group
 * for the whole program, a group for each player and, inside that, a group for each game. Load
 * reads the root first, because the player named there decides which group comes next; without a
 * usable one it takes the first valid player, and then asks for a name. The player field is the
 * shared state behind this: the current player's and the games' groups are found through it, so it
 * must be right before anything is loaded or saved. Backgrounds exist twice, as the player's saved
 * choice and as the current one, which a game's group can override.
 */
#include "shell/clSettings.h"

#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "library/core/clAlert.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFileFind.h"
#include "library/core/clFormat.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clListBox.h"
#include "library/ui/clMenu.h"
#include "library/ui/clPopupList.h"
#include "platform/Preferences.h"
#include "platform/ScreenArea.h"
#include "platform/Utf8.h"
#include "shell/clPlayerName.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

clSettings gSettings;

namespace {

constexpr char kPlayersKey[] = "Players";
constexpr char kSoundsKey[] = "Sounds";
// The size of every group path buffer below; CutToCharacter relies on it and must not be given a
// smaller buffer.
constexpr u32 kPathLength = 256;
// Stored names are read into more room than a name may take, so a longer one is refused
// whole instead of cut into a different name.
constexpr std::size_t kNameProbeLength = 256;
// The status the display query reports when it cannot be asked at all.
constexpr i32 kDisplayQueryFailure = 1000;

// One stored key of the settings and the field it fills. Loading, saving and creating a
// player all walk the same list, so a key cannot be saved without being loaded.
struct TextField {
    // The text fields are arrays that may differ in length, so one member pointer type cannot
    // cover them. The function yields the start of the array and the size travels beside it.
    char* (*buffer)(clSettings&);
    std::size_t size;
};

// The lambda captures nothing, so it converts to the plain function pointer in TextField. The
// sizeof is not evaluated, so no settings object is needed to measure the array.
template <auto Member> constexpr TextField Text()
{
    return { [](clSettings& s) -> char* { return s.*Member; }, sizeof(std::declval<clSettings&>().*Member) };
}

// The type of the member pointer picks the getter and setter, so changing a field's type in the
// class also changes how its key is read and written.
struct KeyEntry {
    const char* key;
    std::variant<bool clSettings::*, i32 clSettings::*, u32 clSettings::*, i64 clSettings::*,
        clRect clSettings::*, TextField>
        field;
};

// The per-player keys, in the order of the fields.
const KeyEntry kPlayerKeys[] = {
    { "sounds", &clSettings::sounds },
    { "toolbar", &clSettings::toolbar },
    { "gametoolbar", &clSettings::gameToolbar },
    { "statusbar", &clSettings::statusBar },
    { "showtimer", &clSettings::showTimer },
    { "datetime", &clSettings::dateTime },
    { "autoscroll", &clSettings::autoScroll },
    { "disableunified", &clSettings::disableUnified },
    { "autosave", &clSettings::autoSave },
    { "prompt", &clSettings::prompt },
    { "confirm", &clSettings::confirm },
    { "blockdrag", &clSettings::blockDrag },
    { "animation", &clSettings::animation },
    { "dealanimation", &clSettings::dealAnimation },
    { "undoanimation", &clSettings::undoAnimation },
    { "climbmode", &clSettings::climbMode },
    { "forcevirtual", &clSettings::forceVirtual },
    { "virtualwidth", &clSettings::virtualWidth },
    { "virtualheight", &clSettings::virtualHeight },
    { "tiles", Text<&clSettings::tiles>() },
    { "normal", Text<&clSettings::normal>() },
    { "abstract", Text<&clSettings::abstract>() },
    { "background", &clSettings::savedBackground },
    { "color", &clSettings::savedColor },
    { "image", Text<&clSettings::savedImage>() },
    { "mintilewidth", &clSettings::minTileWidth },
    { "maxtilewidth", &clSettings::maxTileWidth },
    { "mintileheight", &clSettings::minTileHeight },
    { "maxtileheight", &clSettings::maxTileHeight },
    { "view", &clSettings::view },
    { "group", &clSettings::group },
    { "sort", Text<&clSettings::sort>() },
    { "ascend", &clSettings::ascend },
    { "large", &clSettings::large },
    { "played", &clSettings::played },
    { "recent", &clSettings::recent },
    { "page", &clSettings::page },
    { "name", Text<&clSettings::name>() },
    { "location", Text<&clSettings::location>() },
    { "email", Text<&clSettings::email>() },
    { "timeout", &clSettings::timeout },
    { "guaranteed", &clSettings::guaranteed },
    { "Shading", &clSettings::shading },
    { "ShadeColor", &clSettings::shadeColor },
    { "BlockShading", &clSettings::blockShading },
    { "BlockColor", &clSettings::blockColor },
    { "FreeShading", &clSettings::freeShading },
    { "FreeColor", &clSettings::freeColor },
    { "Highlighting", &clSettings::highlighting },
    { "HighlightColor", &clSettings::highlightColor },
    { "DynamicShading", &clSettings::dynamicShading },
    { "gridsize", &clSettings::gridSize },
    { "position", &clSettings::playWindowFrame },
};

// Joins several lambdas into one visitor for std::visit. A new alternative in KeyEntry's variant
// without a matching lambda in both LoadKey and SaveKey does not compile.
template <class... Ts> struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets the compiler work out the lambda types from the braces, since they cannot be written by
// hand.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

void LoadKey(clPrefKey& key, const KeyEntry& entry, clSettings& settings)
{
    std::visit(Overloaded {
                   [&](bool clSettings::*m) { key.GetBool(entry.key, settings.*m); },
                   [&](i32 clSettings::*m) { key.GetInt(entry.key, settings.*m); },
                   [&](u32 clSettings::*m) { key.GetUInt(entry.key, settings.*m); },
                   [&](i64 clSettings::*m) { key.GetLong(entry.key, settings.*m); },
                   [&](clRect clSettings::*m) { GetRectValue(key, entry.key, settings.*m); },
                   [&](TextField t) { key.GetString(entry.key, t.buffer(settings), t.size); },
               },
        entry.field);
}

// The settings are not const here only because TextField's accessor hands out a writable pointer.
// Text goes to the store without its size, so each buffer must end in a zero.
void SaveKey(clPrefKey& key, const KeyEntry& entry, clSettings& settings)
{
    std::visit(Overloaded {
                   [&](bool clSettings::*m) { key.SetBool(entry.key, settings.*m); },
                   [&](i32 clSettings::*m) { key.SetInt(entry.key, settings.*m); },
                   [&](u32 clSettings::*m) { key.SetUInt(entry.key, settings.*m); },
                   [&](i64 clSettings::*m) { key.SetLong(entry.key, settings.*m); },
                   [&](clRect clSettings::*m) { SetRectValue(key, entry.key, settings.*m); },
                   [&](TextField t) { key.SetString(entry.key, t.buffer(settings)); },
               },
        entry.field);
}

void SavePlayerKeys(clPrefKey& key, clSettings& settings)
{
    for (const KeyEntry& entry : kPlayerKeys)
        SaveKey(key, entry, settings);
}

// A bounded copy that never ends inside a character, for the fields' SetXxx operations.
void CopyBounded(char* destination, std::size_t size, const char* text)
{
    // Null leaves the field as it was, while an empty text clears it. The SetXxx operations below
    // inherit this.
    if (text == nullptr)
        return;
    // One byte is kept for the closing zero, so size must be at least 1. With size 64 at most 63
    // bytes are taken; a two-byte character starting at offset 62 would need 64, so the copy ends
    // at 62.
    const std::size_t count = platform::Utf8PrefixLength(text, std::strlen(text), size - 1);
    // The text may be the destination itself, for example when SetPlayer is handed the player
    // field, and memmove allows that overlap.
    std::memmove(destination, text, count);
    destination[count] = '\0';
}

// A path in 256 bytes, cut back to a character boundary so that a long name cannot leave half
// a character that the store would refuse.
void CutToCharacter(char* path)
{
    path[platform::Utf8PrefixLength(path, std::strlen(path), kPathLength - 1)] = '\0';
}

// The program's own pictures share the pictures folder (toolbars and table cells name them);
// they are no backgrounds. Each of them comes with a double-size partner "<name>@2x.png", which
// a background never has, and the victory picture is the one without.
bool IsProgramPicture(const char* file)
{
    // Catches the double-size partners themselves; the lookup further down finds the pictures they
    // belong to.
    if (std::strcmp(file, "victory.png") == 0 || std::strstr(file, "@2x") != nullptr)
        return true;
    // The last dot counts, so "a.b.png" splits into "a.b" and ".png". A name without a dot cannot
    // be split and passes as a background.
    const char* dot = std::strrchr(file, '.');
    if (dot == nullptr)
        return false;
    char partner[1024];
    FormatString(partner, sizeof partner, "images/%.*s@2x%s", static_cast<int>(dot - file), file, dot);
    return FileExists(partner);
}

// A saved frame that touches a screen is taken, pulled inside that screen's free area: a place
// kept on a larger screen never leaves the window's title bar or buttons out of reach.
bool SavedFrameOnScreen(const clRect& frame, clRect* out)
{
    // A frame without area is no saved place. This returns before gSystemErrorCode is touched, so
    // the code then still holds its earlier value.
    if (frame.right <= frame.left || frame.bottom <= frame.top)
        return false;
    // The screens can only be asked for once the Qt application object exists.
    if (QGuiApplication::instance() == nullptr) {
        gSystemErrorCode = kDisplayQueryFailure;
        return false;
    }
    // Cleared so that a caller who gets false can tell "no screen touches the frame", with code 0,
    // from "the screens could not be asked", with code 1000.
    gSystemErrorCode = 0;
    const QRect rect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    const auto screens = QGuiApplication::screens();
    // The test uses the whole screen, not its free area, so a frame lying entirely under a panel
    // still counts and is then moved out by the fitting.
    if (std::none_of(screens.begin(), screens.end(), [&](const QScreen* s) { return s->geometry().intersects(rect); }))
        return false;
    // The far edges are rebuilt as start plus size, because QRect::right() is one less than that:
    // a frame from 100 to 500 has width 400 and QRect::right() 499, but clRect needs 500. The out
    // frame is written only on success.
    const QRect fitted = platform::FitInside(rect, platform::FreeAreaFor(rect));
    *out = clRect(fitted.left(), fitted.top(), fitted.left() + fitted.width(), fitted.top() + fitted.height());
    return true;
}

// The groups the settings build on must be dictionaries. A store where one is something else
// is damaged: it is kept beside the file as a ".bad" copy and the program starts afresh,
// instead of asking for a name at every start and never being able to save the player.
void SetAsideMisshapenStore()
{
    platform::PreferencesDomain& domain = platform::PreferencesDomain::Application();
    for (const char* group : { kPlayersKey, kSoundsKey }) {
        const QCborValue value = domain.CopyValue(QLatin1String(group));
        // An undefined value means the group was never stored, as in a new store, and is no
        // damage.
        if (!value.isUndefined() && !value.isMap()) {
            // The whole store is set aside at once, so the first misshapen group settles it.
            domain.SetAside();
            return;
        }
    }
}

// Otherwise the player would see only the first-start name window and wonder where the
// players went.
void AnnounceDamagedStore(const clSettings& settings)
{
    // The cases are tried in this order and at most one notice is shown: a copy was set aside,
    // something other than a file is in the way, or the store is merely read-only.
    const platform::PreferencesDomain& domain = platform::PreferencesDomain::Application();
    if (!domain.SetAsidePath().isEmpty()) {
        const std::string text = "Your settings could not be read, so Tilvora starts afresh. The damaged file was "
                                 "kept aside as \u201c"
            + QFileInfo(domain.SetAsidePath()).fileName().toStdString() + "\u201d.";
        settings.TellNotice(text.c_str());
    } else if (!domain.NotAFile().isEmpty()) {
        const std::string text = "Your settings could not be read: \u201c"
            + QFileInfo(domain.FilePath()).fileName().toStdString() + "\u201d is "
            + domain.NotAFile().toStdString()
            + ", not a file. It is left as it is, and settings changed now cannot be saved.";
        settings.TellNotice(text.c_str());
    } else if (domain.IsReadOnly()) {
        settings.TellNotice("Your settings could not be read. They are left as they are, and settings changed now "
                            "cannot be saved.");
    }
}

// The stored form of a rectangle: top, left, bottom, right, each as 16 bits with the low byte
// first on every machine. A top of 300 is 0x012C and becomes 2C 01; -2 is 0xFFFE and becomes FE
// FF. GetRectValue undoes exactly this, so the two must change together.
std::array<u8, 8> RectBytes(const clRect& rect)
{
    const i16 parts[4] = { rect.top, rect.left, rect.bottom, rect.right };
    std::array<u8, 8> bytes {};
    for (int i = 0; i < 4; ++i) {
        bytes[2 * i] = u8(u16(parts[i]) & 0xFF);
        bytes[2 * i + 1] = u8(u16(parts[i]) >> 8);
    }
    return bytes;
}

} // namespace

void SetRectValue(clPrefKey& key, const char* name, const clRect& rect)
{
    const std::array<u8, 8> bytes = RectBytes(rect);
    key.SetData(name, bytes.data(), bytes.size());
}

void GetRectValue(clPrefKey& key, const char* name, clRect& rect)
{
    // The buffer starts with the rectangle's present value, so if the store fills in nothing,
    // decoding gives the same rectangle back.
    std::array<u8, 8> bytes = RectBytes(rect);
    key.GetData(name, bytes.data(), bytes.size());
    // Going through u16 to i16 restores the sign: FE FF joins to 0xFFFE, which is -2 again.
    auto part = [&](int i) { return i16(u16(bytes[2 * i] | (bytes[2 * i + 1] << 8))); };
    rect.top = part(0);
    rect.left = part(1);
    rect.bottom = part(2);
    rect.right = part(3);
}

// False means that there is no player to run with: none was found, and there is no asker or the
// asker gave up. No player group has been made in that case.
bool clSettings::Load()
{
    SetDataFolder(kDataFolderName);
    // Runs before any group is read, and before the announcement, so that a copy set aside here is
    // also reported.
    SetAsideMisshapenStore();
    AnnounceDamagedStore(*this);
    LoadGlobal();
    // The second call runs only when the stored player has no group that opens; it then replaces
    // the player field.
    if (LoadPlayer() || LoadFirstPlayer())
        return true;
    if (!fNameAsker)
        return false;
    char typed[64] = "";
    // Asks until the name is valid. The buffer is emptied each round so that a refused name is not
    // carried into the next one.
    do {
        typed[0] = '\0';
        if (!fNameAsker(typed, sizeof typed))
            return false;
        // The name as EnteredPlayerName returns it is what gets checked and stored, not the raw
        // typing.
        const QByteArray entered = EnteredPlayerName(QString::fromUtf8(typed)).toUtf8();
        CopyBounded(typed, sizeof typed, entered.constData());
    } while (!IsValidPlayerName(typed));
    // Copies as many bytes as the field has, so typed must never be made smaller than player.
    std::memcpy(player, typed, sizeof player);
    // The order matters: the group must exist before LoadPlayer can open it, and loading replaces
    // the field values with the new player's defaults. SaveGlobal then records the name so that
    // the next start finds this player.
    CreatePlayer(player);
    LoadPlayer();
    SavePlayer();
    SaveGlobal();
    return true;
}

void clSettings::LoadGlobal()
{
    clPrefKey key;
    if (OpenRootKey(&key)) {
        // Read wide, so that a stored name too long for the field is seen and refused.
        char stored[kNameProbeLength] = "";
        // Three results are possible: no stored name leaves the player field alone, a valid one
        // fills it, and a refused one empties it. With an empty field LoadPlayer fails and Load
        // goes on to LoadFirstPlayer.
        key.GetString("player", stored, sizeof stored);
        // A name the dialog would refuse cannot be a player's group: as if none were stored.
        if (stored[0] != '\0')
            CopyBounded(player, sizeof player, IsValidPlayerName(stored) ? stored : "");
        key.GetBool("help", help);
        // The key "position" in the root group is the list window's frame; the same key in a
        // player's group is the play window's.
        GetRectValue(key, "position", listWindowFrame);
    }
    key.Close();
    // No localisation of the key "Source" exists, so the tag stays empty.
    sourceTag[0] = '\0';
}

// When the group cannot be opened this returns false with all fields unchanged, which Load and
// SwitchPlayer use to tell that the player has no group yet.
bool clSettings::LoadPlayer()
{
    clPrefKey key;
    if (!OpenCurrentPlayerKey(&key)) {
        key.Close();
        return false;
    }
    for (const KeyEntry& entry : kPlayerKeys)
        LoadKey(key, entry, *this);
    key.Close();
    return true;
}

bool clSettings::LoadFirstPlayer()
{
    clPrefKey key;
    char first[kNameProbeLength] = "";
    // The loop tests this flag before it fetches another name, so the valid name just found is not
    // overwritten by the one after it.
    bool found = false;
    if (OpenPlayersKey(&key)) {
        // Groups with names no player could have been given are passed over.
        for (u32 i = 0; !found && key.GetSubKey(i, first, sizeof first); ++i)
            found = IsValidPlayerName(first);
    }
    key.Close();
    if (!found)
        return false;
    // The player field changes only once a valid name is in hand. The root group keeps its old
    // entry until the next SaveGlobal.
    CopyBounded(player, sizeof player, first);
    return LoadPlayer();
}

void clSettings::CreatePlayer(const char* newPlayer)
{
    if (newPlayer == nullptr)
        return;
    clPrefKey key;
    if (CreatePlayerKey(&key, newPlayer)) {
        // The values come from a fresh object, not from this one, which may still hold another
        // player's settings. Only the play window's frame is carried over, so the window keeps its
        // place.
        auto defaults = std::make_unique<clSettings>();
        defaults->playWindowFrame = playWindowFrame;
        SavePlayerKeys(key, *defaults);
    }
    key.Close();
}

void clSettings::SavePlayer()
{
    clPrefKey key;
    if (CreateCurrentPlayerKey(&key))
        SavePlayerKeys(key, *this);
    key.Close();
}

void clSettings::SaveGlobal()
{
    clPrefKey key;
    if (CreateRootKey(&key)) {
        // Without a current player the stored name is left as it is instead of being overwritten
        // with an empty one.
        if (player[0] != '\0')
            key.SetString("player", player);
        key.SetBool("help", help);
        SetRectValue(key, "position", listWindowFrame);
    }
    key.Close();
}

void clSettings::Save()
{
    SavePlayer();
    SaveGlobal();
}

// A null or invalid name leaves the current player in place. Only the field changes here; loading
// that player's settings is up to the caller.
void clSettings::SetPlayer(const char* newPlayer)
{
    if (newPlayer != nullptr && IsValidPlayerName(newPlayer))
        CopyBounded(player, sizeof player, newPlayer);
}

void clSettings::SwitchPlayer(const char* newPlayer)
{
    // Must come before SetPlayer: the save goes to the group the player field names, so afterwards
    // the old player's values would land in the new player's group.
    SavePlayer();
    SetPlayer(newPlayer);
    // A name without a group gets one filled with defaults, and the second load puts those into
    // the fields in place of the previous player's. If SetPlayer refused the name, this simply
    // reloads the player just saved.
    if (!LoadPlayer()) {
        CreatePlayer(player);
        LoadPlayer();
    }
}

// Removes the player's entry from the group of players but leaves the player field alone. To
// delete the current player, switch to another first: SwitchPlayer saves the player being left,
// which would bring a deleted group back.
void clSettings::DeletePlayer(const char* oldPlayer)
{
    if (oldPlayer == nullptr)
        return;
    clPrefKey key;
    if (CreatePlayersKey(&key))
        key.DeleteValue(oldPlayer);
    key.Close();
}

// Lists only names that OpenPlayerKey would accept, so each entry shown to the user can also be
// opened.
std::vector<std::string> clSettings::PlayerNames()
{
    std::vector<std::string> names;
    clPrefKey key;
    if (OpenPlayersKey(&key)) {
        char each[kNameProbeLength];
        for (u32 i = 0; key.GetSubKey(i, each, sizeof each); ++i) {
            if (IsValidPlayerName(each))
                names.emplace_back(each);
        }
    }
    key.Close();
    return names;
}

void clSettings::FillPlayerPopup(clPopupList* popup)
{
    if (popup == nullptr)
        return;
    popup->RemoveAll();
    for (const std::string& name : PlayerNames())
        popup->AddItem(name.c_str());
    // Selecting comes last, because the current player's title is in the list only after the fill.
    popup->SelectTitle(player);
}

void clSettings::FillPlayerList(clListBox* list)
{
    if (list == nullptr)
        return;
    list->Clear();
    for (const std::string& name : PlayerNames())
        list->Add(name.c_str());
    list->Select(player);
}

// A null name addresses the root group, which holds "player", "help" and the list window's
// "position".
bool clSettings::OpenRootKey(clPrefKey* key)
{
    return key != nullptr && key->OpenKey(static_cast<const char*>(nullptr));
}

// The Open and Create operations come in pairs: the loading code uses Open, and the code that
// writes or deletes uses Create.
bool clSettings::CreateRootKey(clPrefKey* key)
{
    return key != nullptr && key->CreateKey(static_cast<const char*>(nullptr));
}

bool clSettings::OpenPlayersKey(clPrefKey* key)
{
    return key != nullptr && key->OpenKey(kPlayersKey);
}

bool clSettings::CreatePlayersKey(clPrefKey* key)
{
    return key != nullptr && key->CreateKey(kPlayersKey);
}

bool clSettings::OpenSoundsKey(clPrefKey* key)
{
    return key != nullptr && key->OpenKey(kSoundsKey);
}

bool clSettings::CreateSoundsKey(clPrefKey* key)
{
    return key != nullptr && key->CreateKey(kSoundsKey);
}

bool clSettings::OpenPlayerKey(clPrefKey* key, const char* playerName)
{
    if (key == nullptr || playerName == nullptr || !IsValidPlayerName(playerName))
        return false;
    char path[kPathLength];
    // For a player called guest the path is "Players\guest", the backslash separating the levels.
    // CreatePlayerKey must build the same path, or saved settings would not be found again.
    FormatString(path, sizeof path, "%s\\%s", kPlayersKey, playerName);
    return key->OpenKey(path);
}

bool clSettings::CreatePlayerKey(clPrefKey* key, const char* playerName)
{
    if (key == nullptr || playerName == nullptr || !IsValidPlayerName(playerName))
        return false;
    char path[kPathLength];
    FormatString(path, sizeof path, "%s\\%s", kPlayersKey, playerName);
    return key->CreateKey(path);
}

bool clSettings::OpenCurrentPlayerKey(clPrefKey* key) const
{
    // An empty player field means that no player is chosen yet; nothing is then opened, and the
    // Create twin writes nothing.
    return player[0] != '\0' && OpenPlayerKey(key, player);
}

bool clSettings::CreateCurrentPlayerKey(clPrefKey* key) const
{
    return player[0] != '\0' && CreatePlayerKey(key, player);
}

bool clSettings::OpenGameKey(clPrefKey* key, const char* game) const
{
    if (key == nullptr || game == nullptr || player[0] == '\0' || !IsValidPlayerName(player))
        return false;
    char path[kPathLength];
    FormatString(path, sizeof path, "%s\\%s\\%s", kPlayersKey, player, GameGroupName(game).c_str());
    // Only the game's part can be cut. "Players\" takes 8 bytes, the player at most 63 and the
    // next backslash 1, which leaves at least 183 of the 255 usable bytes for the game.
    CutToCharacter(path);
    return key->OpenKey(path);
}

// The result is a value of its own, so changing it does not change the store. A missing player, or
// an entry that is no map, gives an empty map because toMap falls back to one.
QCborMap clSettings::CopyPlayerDictionary() const
{
    if (player[0] == '\0' || !IsValidPlayerName(player))
        return {};
    const QCborValue players = platform::PreferencesDomain::Application().CopyValue(QLatin1String(kPlayersKey));
    return players.toMap().value(QString::fromUtf8(player)).toMap();
}

bool clSettings::CreateGameKey(clPrefKey* key, const char* game) const
{
    if (key == nullptr || game == nullptr || player[0] == '\0' || !IsValidPlayerName(player))
        return false;
    char path[kPathLength];
    // The path and its cut must stay the same as in OpenGameKey, or a game's saved group would not
    // be found when loading.
    FormatString(path, sizeof path, "%s\\%s\\%s", kPlayersKey, player, GameGroupName(game).c_str());
    CutToCharacter(path);
    return key->CreateKey(path);
}

void clSettings::LoadGameGroup(
    const char* game, const char* numberKey, const std::function<void(clPrefKey& group)>& more)
{
    // The values for a game that has no group yet: number 0 and the built-in favourite mark. They
    // also keep the previous game's values from lingering in the fields.
    u32 number = 0;
    bool favoured = IsDefaultFavourite(game);
    clPrefKey group;
    const bool opened = OpenGameKey(&group, game);
    if (opened) {
        group.GetUInt(numberKey, number);
        group.GetBool("Favorite", favoured);
        if (more)
            more(group);
    }
    // Called even without a group: the null key makes it fall back to the default background with
    // the player's saved colour and picture, instead of keeping the last game's.
    LoadBackground(opened ? &group : nullptr, true);
    group.Close();
    SetGameNumber(number);
    favourite = favoured;
}

// The number comes from the caller, while the favourite mark and the background come from the
// current fields, so these must belong to this game. If the group cannot be made, nothing is
// written and more is not called.
void clSettings::SaveGameGroup(const char* game, const char* numberKey, u32 number,
    const std::function<void(clPrefKey& group)>& more) const
{
    clPrefKey group;
    if (!game || !CreateGameKey(&group, game))
        return;
    group.SetUInt(numberKey, number);
    group.SetBool("Favorite", favourite);
    if (more)
        more(group);
    SaveBackground(&group);
    group.Close();
}

clDealSettings clSettings::DealSettings() const
{
    clDealSettings settings;
    settings.prompt = prompt;
    settings.confirm = confirm;
    settings.climbMode = climbMode;
    settings.autoSave = autoSave;
    settings.player = player;
    settings.number = gameNumber;
    return settings;
}

void clSettings::SetCurrentGame(const char* gameName)
{
    CopyBounded(currentGame, sizeof currentGame, gameName);
}

// Follows a favourite mark that was stored elsewhere. Only the current game matters, and only
// while the game list is not current.
void clSettings::FavouriteStored(const char* game, bool on)
{
    if (game == nullptr || gameListCurrent || std::strcmp(game, currentGame) != 0)
        return;
    // SaveGameGroup writes this field, so without the update the next save would put the old mark
    // back.
    favourite = on;
    clMenu menu;
    if (menu.Initialize("Game"))
        menu.Check("Include in Favorites", on);
}

const char* clSettings::GetScorePageUrl() const
{
    // The text lives in one static buffer: the pointer stays valid, but the next call overwrites
    // what it points to, so a caller who needs it longer must copy it.
    static char url[256];
    char key[64] = "";
    // The game table's own key comes first; a game that is not in the table, or has no key there,
    // gets one made from its name. A key "abc" ends the address with "/abc.html".
    if (const clGameInfo* info = FindGameInfo(currentGame); info != nullptr && !info->key.IsEmpty())
        CopyBounded(key, sizeof key, info->key.GetText());
    else
        MakeKeyFromName(currentGame, key, sizeof key);
    FormatString(url, sizeof url, "%s/%s.html", scoreBaseUrl, key);
    return url;
}

void clSettings::SetLayoutName(const char* layout)
{
    CopyBounded(layoutName, sizeof layoutName, layout);
}

void clSettings::SetSortColumn(const char* id)
{
    CopyBounded(sort, sizeof sort, id);
}

void clSettings::SetScoreName(const char* text)
{
    CopyBounded(name, sizeof name, text);
}

void clSettings::SetScoreLocation(const char* text)
{
    CopyBounded(location, sizeof location, text);
}

void clSettings::SetScoreEmail(const char* text)
{
    CopyBounded(email, sizeof email, text);
}

void clSettings::SetTilesFile(const char* file)
{
    CopyBounded(tiles, sizeof tiles, file);
}

bool clSettings::GetMainWindowFrame(clRect* out) const
{
    return out != nullptr && SavedFrameOnScreen(listWindowFrame, out);
}

bool clSettings::GetGameWindowFrame(clRect* out) const
{
    return out != nullptr && SavedFrameOnScreen(playWindowFrame, out);
}

// Zero in all four limits stands for automatic; a single limit that is not zero already makes the
// size a chosen one.
bool clSettings::IsAutomaticTileSize() const
{
    return minTileWidth == 0 && maxTileWidth == 0 && minTileHeight == 0 && maxTileHeight == 0;
}

// Changes only the background now in use, which SaveBackground writes to a game's group. The Saved
// twin changes the player's own choice, which SavePlayer writes.
void clSettings::SetSolidColor(u32 rgb)
{
    currentBackground = kBackgroundSolid;
    currentColor = rgb;
}

void clSettings::SetSavedSolidColor(u32 rgb)
{
    savedBackground = kBackgroundSolid;
    savedColor = rgb;
}

void clSettings::SetFadedColor(u32 rgb)
{
    currentBackground = kBackgroundFaded;
    currentColor = rgb;
}

void clSettings::SetSavedFadedColor(u32 rgb)
{
    savedBackground = kBackgroundFaded;
    savedColor = rgb;
}

// Sets only the file name; the kind of background stays as it is and has to be set separately for
// the picture to count.
void clSettings::SetImage(const char* file)
{
    CopyBounded(currentImage, sizeof currentImage, file);
}

void clSettings::SetSavedImage(const char* file)
{
    CopyBounded(savedImage, sizeof savedImage, file);
}

void clSettings::RestoreBackground()
{
    currentBackground = savedBackground;
    currentColor = savedColor;
    // The count is the size of currentImage, so savedImage must be at least as large.
    std::memcpy(currentImage, savedImage, sizeof currentImage);
}

// Works in two steps: first the parts are preset from the player's saved choice, then the key's
// values are read over them. The preset is needed because SaveBackground leaves out the colour or
// picture that the kind does not use. A group with a solid kind and a colour, for example, ends up
// with the player's saved picture.
void clSettings::LoadBackground(clPrefKey* key, bool reset)
{
    if (reset) {
        currentBackground = kBackgroundDefault;
        currentColor = savedColor;
        std::memcpy(currentImage, savedImage, sizeof currentImage);
    } else if (currentBackground == kBackgroundSolid || currentBackground == kBackgroundFaded) {
        std::memcpy(currentImage, savedImage, sizeof currentImage);
    } else if (currentBackground == kBackgroundDefault) {
        currentColor = savedColor;
        std::memcpy(currentImage, savedImage, sizeof currentImage);
    } else {
        // The remaining kinds are pictures, which keep their file name and take only the colour
        // from the saved choice.
        currentColor = savedColor;
    }
    if (key == nullptr)
        return;
    key->GetLong("background", currentBackground);
    key->GetUInt("color", currentColor);
    key->GetString("image", currentImage, sizeof currentImage);
}

void clSettings::SaveBackground(clPrefKey* key) const
{
    if (key == nullptr)
        return;
    // The kind is always written, then only the part that belongs to it: a colour for solid and
    // faded, nothing more for the default, a file name for the rest.
    key->SetLong("background", currentBackground);
    if (currentBackground == kBackgroundSolid || currentBackground == kBackgroundFaded)
        key->SetUInt("color", currentColor);
    else if (currentBackground != kBackgroundDefault)
        key->SetString("image", currentImage);
}

void clSettings::FillBackgroundImagePopup(clPopupList* popup) const
{
    if (popup == nullptr)
        return;
    popup->RemoveAll();
    popup->AddItem("vozk.png");
    for (const char* pattern : { "*.png", "*.jpg", "*.bmp" }) {
        char path[1024];
        FormatString(path, sizeof path, "images/%s", pattern);
        // Skips a pattern that matches no file, before a search is started for it.
        if (!FileExists(path))
            continue;
        clFileFind find;
        char file[1024];
        for (bool more = find.FindFirst(path); more; more = find.FindNext()) {
            // The found names carry no folder, which is what IsProgramPicture expects, since it
            // puts "images/" in front itself.
            if (find.GetName(file, sizeof file) && !IsProgramPicture(file))
                popup->AddItem(file);
        }
    }
}
