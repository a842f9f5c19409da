// The framework's records read the live settings once the shell has installed its source.
#include "framework/clRecordSettings.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"

#include <gtest/gtest.h>

#include <cstring>

// Installs the shell's source, then changes the global settings and reads the records' view of
// them, twice over, to show that values are fetched at each request and not kept from the
// installation.
TEST(clRecordHooks, RecordsFollowTheCurrentSettings)
{
    InstallRecordSettings();
    std::strcpy(gSettings.player, "Ann");
    gSettings.climbMode = true;
    gSettings.showTimer = false;
    gSettings.timeout = 7;
    clRecordSettings settings = CurrentRecordSettings();
    EXPECT_EQ(settings.player, "Ann");
    EXPECT_TRUE(settings.climbMode);
    EXPECT_FALSE(settings.showTimer);
    EXPECT_EQ(settings.timeout, 7);
    EXPECT_EQ(settings.submissionUrl, gSettings.submissionUrl);

    // The earlier result is a snapshot, so the settings must be requested again to see Bob.
    std::strcpy(gSettings.player, "Bob");
    gSettings.climbMode = false;
    settings = CurrentRecordSettings();
    EXPECT_EQ(settings.player, "Bob");
    EXPECT_FALSE(settings.climbMode);
    SetRecordSettingsSource(nullptr);
}
