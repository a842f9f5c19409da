/*
 * Keeps the five histories of one game in step with its two log files and its summary keys in the
 * preferences. Loading empties the histories, refills them from the logs and then writes the keys;
 * a finished game is added to the histories, appended to a log and written to the keys in turn.
 * The overall history joins the normal and the climb results, so resetting either half copies the
 * other half into it. A flag and a set of paths, shared by the whole program, limit how often the
 * player is told of trouble with a log.
 */
#include "framework/clStatistics.h"

#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "framework/clResultsLog.h"
#include "library/core/clAlert.h"
#include "library/core/clDataFile.h"
#include "library/core/clFormat.h"
#include "library/core/clPrefKey.h"
#include "library/ui/clArrayModel.h"
#include "library/ui/clStaticText.h"
#include "platform/RegularFile.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include <unistd.h>

namespace {

constexpr const char* kLogFailureText
    = "The result of this game could not be written to your results log: the disk may be full.";
constexpr const char* kLogLinkText
    = "The result of this game could not be written to your results log: \u201C%s\u201D is a link, and a "
      "results log is never written through a link. Remove the link to keep your results.";
constexpr const char* kLogNotAFileText
    = "The result of this game could not be written to your results log: \u201C%s\u201D is %s, not a "
      "file. Remove it to keep your results.";
constexpr const char* kLogUnreadText
    = "Your results log \u201C%s\u201D could not be read: it is %s, not a file. Your results are not "
      "shown until it is removed.";

// The last result of any game could not be written and the player was told. Every game has
// statistics of its own, and a new one comes with each game opened: the player is told once
// for the program, not at every game while the disk stays full.
bool logFailureTold = false;

// The player's file of that name; never a bare name that would land in the working folder.
void RemovePlayerFile(const std::string& name, const std::string& player)
{
    if (player.empty())
        return;
    // The zeroed buffer matters: if no path is written into it, the search for a slash finds
    // nothing and no file is removed.
    char path[1024] = {};
    clDataFile::ResolvePath(path, sizeof path, name.c_str(), player.c_str());
    if (std::strchr(path, '/'))
        ::unlink(path);
}

// The log name must end in ".climb": those six characters are cut off unseen and replaced, so
// "abc.climb" gives "abc.vozkc".
std::string ClimbAutosaveName(const char* key)
{
    std::string name = ResultsLogName(key, true);
    return name.substr(0, name.size() - std::strlen(".climb")) + ".vozkc";
}

// The link is tested first because its message needs no kind. With an empty kind the "not a file"
// sentence would have a gap, so the general text is used instead.
void TellLogFailure(clLogWrite written, const std::string& path)
{
    const std::string kind = platform::WhatStandsAt(path.c_str());
    char text[1400];
    if (written == clLogWrite::kRefusedLink)
        FormatString(text, sizeof text, kLogLinkText, path.c_str());
    else if (written == clLogWrite::kRefusedNotAFile && !kind.empty())
        FormatString(text, sizeof text, kLogNotAFileText, path.c_str(), kind.c_str());
    else
        FormatString(text, sizeof text, "%s", kLogFailureText);
    AlertMessage("Tilvora", text);
}

// A log that is not a file is named once for the program, not at every game that reads it.
void TellLogUnread(clLogRead read, const std::string& path)
{
    static std::set<std::string> told;
    const std::string kind = platform::WhatStandsAt(path.c_str());
    // The insertion stands last so that a path is recorded only when its message is about to be
    // shown. Tested first, a log that was still readable would use up its one message.
    if (read != clLogRead::kNotAFile || kind.empty() || !told.insert(path).second)
        return;
    char text[1400];
    FormatString(text, sizeof text, kLogUnreadText, path.c_str(), kind.c_str());
    AlertMessage("Tilvora", text);
}

// Rounds down, so 12.7 gives 12 and -0.5 gives -1; NaN gives 0. The bounds of 3.0e9 lie outside
// the 32-bit range but well inside i64, because converting a double too large for i64 is
// undefined.
i32 WholeSeconds(double date)
{
    return std::isnan(date) ? 0 : ClampToI32(i64(std::clamp(std::floor(date), -3.0e9, 3.0e9)));
}

// A player's name never splits the preferences path.
std::string PathComponent(const std::string& text)
{
    std::string component = text;
    for (char& c : component) {
        if (c == '\\')
            c = '/';
    }
    return component;
}

} // namespace

// A null key changes nothing. The key and the name must be set before the logs are read: reading
// uses the key, and a reset found on the way already writes the summary keys under the name.
void clStatistics::Load(const char* key, const char* title, bool now)
{
    if (!key)
        return;
    fName = GameGroupName(title && *title ? title : key);
    fKey = key;
    for (clResultHistory& history : fHistories)
        history.Reset();
    ReadLogs();
    WriteKeys(now, now);
}

void clStatistics::ReadLogs()
{
    const std::string player = CurrentRecordSettings().player;
    std::vector<clResult> results;
    const clLogRead read = ReadResultsLog(fKey.c_str(), player.c_str(), &results);
    // The reset has to precede the loop below, since it empties the histories and would wipe
    // results already added. The climb history it copies into the overall one is still empty here,
    // as the climb log is read last.
    if (read == clLogRead::kReset)
        ResetLog();
    TellLogUnread(read, ResultsLogPath(fKey.c_str(), player.c_str(), false));
    for (clResult& result : results) {
        result.climb = false;
        Get(kAll).Add(result, false);
        Get(kNormal).Add(result, false);
        Get(result.winnable ? kWinnable : kRandom).Add(result, false);
    }
    const clLogRead climbRead = ReadClimbLog(fKey.c_str(), player.c_str(), &results);
    TellLogUnread(climbRead, ResultsLogPath(fKey.c_str(), player.c_str(), true));
    // The overall history holds just the normal results at this point, so the copy made by the
    // climb reset loses none of them.
    if (climbRead == clLogRead::kReset) {
        // The results before the break belong to a climb that is over.
        ResetClimb();
        return;
    }
    for (clResult& result : results) {
        result.climb = true;
        Get(kAll).Add(result, false);
        Get(kClimb).Add(result, true);
    }
}

// Results with number 0 are refused. The mode in force at this call, not the flag the caller left
// in the result, decides which histories and which log receive it.
void clStatistics::AddResult(const char* key, clResult* result)
{
    if (!key || !result || result->number == 0)
        return;
    const clRecordSettings settings = CurrentRecordSettings();
    result->climb = settings.climbMode;
    // A result that the overall history refuses goes no further: no other history, no log line, no
    // keys.
    if (!Get(kAll).Add(*result, false))
        return;
    if (settings.climbMode) {
        Get(kClimb).Add(*result, true);
    } else {
        Get(kNormal).Add(*result, false);
        Get(result->winnable ? kWinnable : kRandom).Add(*result, false);
    }
    // A line that cannot be written is lost; the histories and keys still count the game. The
    // player hears of it once, until a line is written again.
    const clLogWrite written = AppendResultToLog(key, settings.player.c_str(), settings.climbMode, *result);
    const bool logged = written == clLogWrite::kWritten;
    if (!logged && !logFailureTold)
        TellLogFailure(written, ResultsLogPath(key, settings.player.c_str(), settings.climbMode));
    // A written line arms the message again: failure, failure, success, failure tells the player
    // twice.
    logFailureTold = !logged;
    WriteKeys(false, true);
}

// The plain game, score and time keys come from the normal history and the climb keys from the
// climb one, while "Victories" counts wins in both. Without a player or a name there is no group
// to write to.
void clStatistics::WriteKeys(bool useNow, bool writeLast) const
{
    const std::string player = CurrentRecordSettings().player;
    if (player.empty() || fName.empty())
        return;
    clPrefKey key;
    const std::string path = "Players\\" + PathComponent(player) + "\\" + fName;
    if (!key.CreateKey(path.c_str()))
        return;
    const clResultHistory& normal = History(kNormal);
    const clResultHistory& climb = History(kClimb);
    const clResultHistory& all = History(kAll);
    key.SetUInt("GamesPlayed", normal.played);
    key.SetUInt("GamesWon", normal.wins);
    key.SetInt("AverageScore", normal.averageScore);
    key.SetInt("BestTime", normal.bestTime);
    key.SetInt("AverageTime", normal.averageTime);
    key.SetUInt("ClimbGames", climb.played);
    key.SetInt("ClimbScore", ClampToI32(climb.totalScore));
    key.SetInt("ClimbTime", climb.averageTime);
    // With no results there is no last date to store, so "LastTime" keeps its old value unless the
    // current time was asked for.
    if (writeLast && (useNow || all.played > 0))
        key.SetInt("LastTime", WholeSeconds(useNow ? AbsoluteNow() : all.last.date));
    key.SetUInt("Victories", all.wins);
    key.Close();
}

// Clears the normal history with its winnable and random parts and removes that log. The climb
// results and their log stay, and the keys are rewritten with "LastTime" as now.
void clStatistics::ResetLog()
{
    Get(kNormal).Reset();
    Get(kWinnable).Reset();
    Get(kRandom).Reset();
    Get(kAll) = History(kClimb);
    RemovePlayerFile(ResultsLogName(fKey.c_str(), false), CurrentRecordSettings().player);
    WriteKeys(true, true);
}

// The counterpart for climb mode. The autosave is removed along with the log, so that no saved
// climb outlives its results.
void clStatistics::ResetClimb()
{
    Get(kClimb).Reset();
    Get(kAll) = History(kNormal);
    const std::string player = CurrentRecordSettings().player;
    RemovePlayerFile(ResultsLogName(fKey.c_str(), true), player);
    RemovePlayerFile(ClimbAutosaveName(fKey.c_str()), player);
    WriteKeys(true, true);
}

void clStatistics::FillResultList(
    clResultTable& table, clArrayModel* controller, u32 mode, bool setColumns) const
{
    if (!controller)
        return;
    table.Clear();
    if (setColumns) {
        table.SetColumnWidth("Icon", 30);
        table.SetColumnWidth("Score", 50);
        table.SetColumnWidth("Time", 60);
        table.SetColumnWidth("Game", 100);
        if (CurrentRecordSettings().dateTime)
            table.SetColumnWidth("Date", 250);
        else
            table.RemoveColumn("Date");
    }
    // The range is checked here because History answers an unknown mode with the overall history:
    // mode 5 would otherwise list every result.
    if (mode < kModeCount)
        History(mode).FillList(table, *controller);
    else
        controller->RemoveAllObjects();
}

std::string clStatistics::StatisticsText(u32 mode) const
{
    if (mode >= kModeCount)
        return {};
    return History(mode).FormatText(mode == kClimb, CurrentRecordSettings().climbMode);
}

void clStatistics::FillStatisticsText(clTextBox* box, u32 mode) const
{
    if (!box)
        return;
    box->Clear();
    box->AppendText(StatisticsText(mode).c_str());
}

// One object serves the whole table, since each load empties the histories first. Loading with now
// as false leaves "LastTime" alone, except where a log read calls for a reset.
void RefreshStatisticsKeys()
{
    const std::string player = CurrentRecordSettings().player;
    if (player.empty()
        || (!clDataFile::Exists("*.log", player.c_str()) && !clDataFile::Exists("*.climb", player.c_str())))
        return;
    auto statistics = std::make_unique<clStatistics>();
    for (const clGameInfo& entry : gGameTable) {
        if (entry.name.GetText() == nullptr || entry.IsEditor())
            continue;
        // Layout entries keep their statistics under the layout's title.
        if (entry.layoutFile.GetLength() > 0)
            statistics->Load(entry.name.GetText(), nullptr, false);
        else
            statistics->Load(entry.key.GetText(), entry.name.GetText(), false);
    }
}
