/*
 * Registers a callback that copies the current values out of gSettings each time it is called, so
 * settings changed after the installation are seen too.
 */
#include "shell/clRecordHooks.h"

#include "framework/clRecordSettings.h"
#include "shell/clSettings.h"

void InstallRecordSettings()
{
    SetRecordSettingsSource([] {
        clRecordSettings settings;
        settings.player = gSettings.player;
        settings.climbMode = gSettings.climbMode;
        settings.dateTime = gSettings.dateTime;
        settings.showTimer = gSettings.showTimer;
        settings.timeout = gSettings.timeout;
        settings.submissionUrl = gSettings.submissionUrl;
        return settings;
    });
}
