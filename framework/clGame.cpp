/*
 * Does the start-up, shut-down and player switching that games share, working through callbacks
 * kept in one clGameServices object. SetGameServices has to run before Initialize: with empty
 * callbacks the tile-set count reads as 0 and start-up fails. Ask and Tell make the calls, giving
 * a default answer or doing nothing where a callback is empty.
 */
#include "framework/clGame.h"

#include "framework/clSavedGame.h"
#include "library/core/clAlert.h"
#include "library/core/clFormat.h"
#include "library/core/clRandom.h"

#include <ctime>

clGame* gCurrentGame = nullptr;

namespace {

constexpr const char* kProgramName = "Tilvora";
constexpr const char* kDefaultTileSet = "vozk.tiles";

clGameServices& Services()
{
    // A local static is built on first use, so it is ready even for a call made while other
    // globals are still being constructed.
    static clGameServices services;
    return services;
}

template <typename R, typename... Args> R Ask(const std::function<R(Args...)>& f, R otherwise, Args... args)
{
    return f ? f(args...) : otherwise;
}

template <typename... Args> void Tell(const std::function<void(Args...)>& f, Args... args)
{
    if (f)
        f(args...);
}

} // namespace

void SetGameServices(clGameServices services)
{
    Services() = std::move(services);
}

const clGameServices& GameServices()
{
    return Services();
}

clGame::~clGame() = default;

bool clGame::Fail(const char* text)
{
    Tell(Services().closeSplashScreen);
    ErrorMessage(text);
    return false;
}

bool clGame::Initialize()
{
    const clGameServices& s = Services();
    SeedLcg(u32(std::time(nullptr)));
    UpdateTitle();
    Tell(s.scanTileSets);
    if (Ask(s.tileSetCount, 0u) == 0)
        return Fail("Unable to load tileset (*.tiles) files.\n");
    // Without a current tile set the default is set and stored, then looked up once more before
    // start-up gives up.
    if (!Ask(s.hasCurrentTileSet, false)) {
        Tell<const char*>(s.setTilesFile, kDefaultTileSet);
        Tell(s.storeNormalTileSet);
        if (!Ask(s.hasCurrentTileSet, false))
            return Fail("Unable to load default tileset (vozk.tiles).\n");
    }
    if (!Ask(s.buildLayoutIndex, false))
        return Fail("Unable to load layout (*.layout) files.\n");
    return true;
}

void clGame::Terminate()
{
    Tell(Services().freeLayoutIndex);
}

void clGame::Rules()
{
    Tell(Services().showHelp);
}

void clGame::SelectPlayer(const char* player)
{
    if (!player)
        return;
    const clGameServices& s = Services();
    // Has to come before setPlayer, while the old player is still the one in force.
    Tell(s.savePlayer);
    Tell(s.setPlayer, player);
    if (!Ask(s.loadPlayer, false))
        Tell(s.createPlayer, player);
    UpdateTitle();
    Tell(s.reloadTiles);
    Tell(s.paintBackground);
    Tell(s.findTileSetIndices);
    Refresh();
}

void clGame::Refresh()
{
    Tell(Services().refreshPlayWindow);
}

void clGame::OpenCheckedFile(const char* path, clCheckedFile&)
{
    OpenFile(path);
}

void clGame::OpenFile(const char* path)
{
    if (!path)
        return;
    char name[64] = "";
    if (ReadSavedGameName(path, name, sizeof name))
        Tell<const char*, const char*>(Services().requestLaunch, name, path);
}

void clGame::UpdateTitle()
{
    char player[128] = "";
    FormatString(player, sizeof player, "%s", Ask(Services().playerName, static_cast<const char*>("")));
    char title[256] = "";
    FormatString(title, sizeof title, "%s [%s]", kProgramName, player);
    // The explicit argument is needed: title decays to char*, which would conflict with the
    // callback's const char* during deduction.
    Tell<const char*>(Services().setListWindowTitle, title);
}
