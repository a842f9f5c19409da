// Connects the game records of the framework to the shell's settings.
#pragma once

// Makes the framework's records (clock, statistics, score submission) read gSettings: the
// player, "climbmode", "datetime", "showtimer", "timeout" and the submission address. Called
// once at start-up, before the first game.
void InstallRecordSettings();
