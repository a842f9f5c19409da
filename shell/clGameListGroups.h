// The game list's groups ("All Games", "Favorites", ...): a rule over one item each, the filter
// text of the search field that narrows every group at once, and the two marks the rules read.
#pragma once

#include "library/core/clTypes.h"

#include <QDate>
#include <QString>

#include <vector>

class clGameItem;

constexpr u32 kMaxGameGroups = 12;
constexpr u32 kLastGroupRule = 11;
constexpr u32 kLastGroupIcon = 28;
// The filter holds at most this many bytes of UTF-8.
constexpr u32 kGameFilterSize = 64;

class clGameGroup {
public:
    // False, with nothing changed, for a rule above 11, a null name or an icon above 28.
    bool Set(const char* newName, u32 newIcon, u32 newRule, bool newShown);
    // The rule, with the filter applied first; an item without an entry or a name is in no group.
    bool Contains(const clGameItem* item) const;
    bool MatchesRule(const clGameItem* item) const;

    QString name;
    u32 icon = 0;
    u32 rule = 0;
    bool shown = false;
};

extern std::vector<clGameGroup> gGameGroups;
extern u32 gGameGroupCount;
// The filter text, and a pointer to it that is null while no filter is set.
extern char gGameFilter[kGameFilterSize];
extern const char* gGameFilterText;

// Empties the table and adds the eleven built-in groups.
bool BuildGameGroups();
void AddGameGroup(const char* name, u32 icon, u32 rule, bool shown);
void FreeGameGroups();
clGameGroup* FindGameGroup(const char* name);
clGameGroup* FindGameGroup(const QString& name);
clGameGroup* GetGameGroup(u32 index);
// The first two steps of Contains: an item with an entry and a name that the filter keeps.
bool PassesGameFilter(const clGameItem* item);
// The filter's step on a name already converted (the list keeps its games' names so).
bool NamePassesGameFilter(const QString& name);
// The same over a name folded by FoldedForGameFilter: each character case-folded as the
// comparison ignoring case folds it, so the list folds its names once and not on every keystroke.
QString FoldedForGameFilter(const QString& text);
bool FoldedNamePassesGameFilter(const QString& folded);
// Cut to 63 bytes at a character boundary; nothing for null.
void SetGameFilter(const char* text);
void ClearGameFilter();

// The marks over the first n items: the `played` most played games (ties with the last one
// all in; 0 or more than n means every game played), and the `recent` latest games plus
// every further one played on `today` (a local calendar date).
void MarkMostPlayed(clGameItem* items, u32 n, u32 played);
void MarkMostRecent(clGameItem* items, u32 n, u32 recent, const QDate& today);
// The local calendar date of a time in seconds since 1 January 2001 UTC.
QDate LocalDateOf(double lastTime);
