// The base game's start-up over the real settings, the built tile sets and the layout index.
#include "shell/clGameServicesSetup.h"

#include "framework/clGame.h"
#include "games/matching/clLayoutIndex.h"
#include "library/core/clFolder.h"
#include "platform/AlertPresenter.h"
#include "platform/Folders.h"
#include "shell/clSettings.h"

#include <gtest/gtest.h>

namespace {

class RecordingAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        ++shown;
        last = alert.informative;
        return true;
    }
    int shown = 0;
    QString last;
};

TEST(GameServicesSetup, TheBaseGameStartsOnTheBuiltResources)
{
    RecordingAlerts alerts;
    platform::ScopedAlertPresenter scope(alerts);
    clFolder folder;
    ASSERT_TRUE(folder.Initialize(platform::ResourcesFolder().toUtf8().constData()));
    clGameServices services;
    AddSettingsServices(services);
    services.buildLayoutIndex = [] { return BuildLayoutIndex(); };
    services.freeLayoutIndex = [] { FreeLayoutIndex(); };
    SetGameServices(services);

    // A stored tile set that is gone falls back to the default without an alert.
    gSettings.SetTilesFile("removed.tiles");
    clGame game;
    EXPECT_TRUE(game.Initialize()) << alerts.last.toStdString();
    EXPECT_EQ(alerts.shown, 0);
    EXPECT_STREQ(gSettings.GetTilesFile(), "vozk.tiles");
    EXPECT_STREQ(gSettings.normal, "vozk.tiles");
    EXPECT_EQ(gSettings.GetTileSetCount(), 2u);
    EXPECT_STREQ(gSettings.GetTilesDescription(), "Porcelain");
    game.Terminate();
    SetGameServices({});
}

} // namespace
