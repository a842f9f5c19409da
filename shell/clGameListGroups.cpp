// The group table, the filter and the most-played and most-recent marks.
#include "shell/clGameListGroups.h"

#include "framework/clGameItem.h"
#include "framework/clGameTable.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <numeric>

// Keeps the table of game groups and one shared filter, and decides which items belong to a group.
// BuildGameGroups fills the table; Contains then admits an item only if its name passes the filter
// and MatchesRule accepts it. Two of the rules merely read flags on the items, so MarkMostPlayed
// and MarkMostRecent have to run before those groups are asked.
std::vector<clGameGroup> gGameGroups;
u32 gGameGroupCount = 0;
char gGameFilter[kGameFilterSize] = "";
// Null means no filter is in force. Test this pointer, not the buffer, because ClearGameFilter
// leaves the old bytes in gGameFilter.
const char* gGameFilterText = nullptr;

namespace {

// The filter as the comparison reads it; kept beside the text so that a rebuild converts once.
QString& FilterString()
{
    static QString filter;
    return filter;
}

// And case-folded, for names folded once by the list.
QString& FoldedFilterString()
{
    static QString filter;
    return filter;
}

struct BuiltInGroup {
    const char* name;
    u32 icon;
    u32 rule;
    bool shown;
};

constexpr BuiltInGroup kBuiltInGroups[] = {
    { "All Games", 21, 1, true },
    { "Favorites", 22, 2, true },
    { "Most Popular", 23, 3, true },
    { "Tile Matching", 24, 4, true },
    { "Solitaire", 25, 5, true },
    { "Most Played", 26, 6, true },
    { "Most Recent", 27, 7, true },
    { "Custom Layouts", 28, 8, true },
    { "Not Played", 20, 9, true },
    { "Not Won", 20, 10, true },
    { "Not Lost", 20, 11, false },
};

// 1 January 2001 UTC in seconds since 1970.
constexpr qint64 kReferenceDate = 978307200;

// Added as unsigned so that an overflow wraps instead of being undefined for signed values.
i32 TotalPlayed(const clGameItem& item)
{
    return i32(u32(item.gamesPlayed) + u32(item.climbGames));
}

// Length of the longest prefix of at most `limit` bytes that ends on a character boundary.
std::size_t CutAtCharacter(const char* text, std::size_t limit)
{
    std::size_t length = std::strlen(text);
    if (length <= limit)
        return length;
    // Steps back over UTF-8 continuation bytes. With limit 4, "abc" followed by a two-byte
    // character has its second byte at index 4, so the cut moves to 3 and drops that character
    // whole.
    length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

// Sorts indices, not items, so the items stay where they are. The comparison gets two indices and
// must be strict: true only when the first belongs ahead.
std::vector<u32> OrderBy(u32 n, auto later)
{
    std::vector<u32> order(n);
    std::iota(order.begin(), order.end(), 0u);
    // Stable: equal values keep table order.
    std::stable_sort(order.begin(), order.end(), later);
    return order;
}

// A setting of 0 or above n selects all n: 5 with three items gives 3. Callers rule out n == 0, so
// the result is at least 1.
u32 MarkCount(u32 setting, u32 n)
{
    return setting >= 1 && setting <= n ? setting : n;
}

} // namespace

bool clGameGroup::Set(const char* newName, u32 newIcon, u32 newRule, bool newShown)
{
    // Everything is checked before the first assignment, so a refused call leaves the group
    // unchanged.
    if (!newName || newRule > kLastGroupRule || newIcon > kLastGroupIcon)
        return false;
    name = QString::fromUtf8(newName);
    icon = newIcon;
    rule = newRule;
    shown = newShown;
    return true;
}

bool PassesGameFilter(const clGameItem* item)
{
    if (!item || !item->entry || !item->entry->name.GetText())
        return false;
    return !gGameFilterText || NamePassesGameFilter(QString::fromUtf8(item->entry->name.GetText()));
}

bool NamePassesGameFilter(const QString& name)
{
    return !gGameFilterText || name.contains(FilterString(), Qt::CaseInsensitive);
}

// Folds one code point at a time. Names given to FoldedNamePassesGameFilter must come through
// here, as the filter does, because that comparison is case-sensitive.
QString FoldedForGameFilter(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is joined before folding, since neither half has a case mapping of its
        // own.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            folded.append(QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(c, text.at(i + 1)))));
            ++i;
        } else {
            folded.append(c.toCaseFolded());
        }
    }
    return folded;
}

bool FoldedNamePassesGameFilter(const QString& folded)
{
    return !gGameFilterText || folded.contains(FoldedFilterString(), Qt::CaseSensitive);
}

bool clGameGroup::Contains(const clGameItem* item) const
{
    return PassesGameFilter(item) && MatchesRule(item);
}

// Applies the rule alone, without the filter. An unknown rule matches nothing.
bool clGameGroup::MatchesRule(const clGameItem* item) const
{
    if (!item || !item->entry)
        return false;
    const clGameInfo& entry = *item->entry;
    const bool editor = entry.IsEditor();
    switch (rule) {
    case 0:
    case 1:
        return true;
    case 2:
        return item->favorite;
    case 3:
        return entry.familyHead;
    case 4:
        return entry.IsMatching();
    case 5:
        return !entry.IsMatching() && !editor;
    case 6:
        return item->mostPlayed;
    case 7:
        return item->mostRecent;
    case 8:
        return entry.custom || editor;
    case 9:
        return TotalPlayed(*item) == 0 && !editor;
    case 10:
        return item->victories == 0 && !editor;
    case 11:
        // Items never played also qualify, as 0 equals 0; three plays with two victories do not.
        return TotalPlayed(*item) == item->victories;
    default:
        return false;
    }
}

bool BuildGameGroups()
{
    FreeGameGroups();
    // Reserving the maximum that AddGameGroup enforces means later additions never move the
    // groups, so pointers from the lookups hold until FreeGameGroups.
    gGameGroups.reserve(kMaxGameGroups);
    for (const BuiltInGroup& group : kBuiltInGroups)
        AddGameGroup(group.name, group.icon, group.rule, group.shown);
    return gGameGroupCount > 0;
}

void AddGameGroup(const char* name, u32 icon, u32 rule, bool shown)
{
    if (gGameGroupCount >= kMaxGameGroups)
        return;
    clGameGroup group;
    if (!group.Set(name, icon, rule, shown))
        return;
    gGameGroups.push_back(std::move(group));
    gGameGroupCount = u32(gGameGroups.size());
}

void FreeGameGroups()
{
    gGameGroups.clear();
    gGameGroupCount = 0;
}

// Duplicate names are not refused when added; the first in table order is returned.
clGameGroup* FindGameGroup(const QString& name)
{
    for (clGameGroup& group : gGameGroups) {
        if (group.name.compare(name, Qt::CaseInsensitive) == 0)
            return &group;
    }
    return nullptr;
}

clGameGroup* FindGameGroup(const char* name)
{
    return name ? FindGameGroup(QString::fromUtf8(name)) : nullptr;
}

clGameGroup* GetGameGroup(u32 index)
{
    return index < gGameGroupCount ? &gGameGroups[index] : nullptr;
}

void SetGameFilter(const char* text)
{
    // Null leaves the current filter in force; ClearGameFilter removes it.
    if (!text)
        return;
    const std::size_t length = CutAtCharacter(text, kGameFilterSize - 1);
    std::memcpy(gGameFilter, text, length);
    gGameFilter[length] = '\0';
    gGameFilterText = gGameFilter;
    // Converted from the shortened buffer, and before the folded form that is made from it, so all
    // three agree.
    FilterString() = QString::fromUtf8(gGameFilter);
    FoldedFilterString() = FoldedForGameFilter(FilterString());
}

void ClearGameFilter()
{
    gGameFilterText = nullptr;
    FilterString().clear();
    FoldedFilterString().clear();
}

// Ties with the last place are marked too: totals 9, 7, 7, 7, 2 with a count of 2 mark four items.
void MarkMostPlayed(clGameItem* items, u32 n, u32 played)
{
    if (!items || n == 0)
        return;
    for (u32 i = 0; i < n; ++i)
        items[i].mostPlayed = false;
    const std::vector<u32> order
        = OrderBy(n, [items](u32 a, u32 b) { return TotalPlayed(items[a]) > TotalPlayed(items[b]); });
    const u32 k = MarkCount(played, n);
    for (u32 i = 0; i < k; ++i) {
        clGameItem& item = items[order[i]];
        // The order is descending, so only unplayed items follow. Returning here also keeps the
        // tie loop from marking them all on a shared total of 0.
        if (TotalPlayed(item) == 0)
            return;
        item.mostPlayed = true;
    }
    const i32 last = TotalPlayed(items[order[k - 1]]);
    for (u32 i = k; i < n && TotalPlayed(items[order[i]]) == last; ++i)
        items[order[i]].mostPlayed = true;
}

// Takes seconds since the reference date and drops fractions. 86400 is midnight UTC on 2 January
// 2001, still 1 January in zones behind UTC.
QDate LocalDateOf(double lastTime)
{
    return QDateTime::fromSecsSinceEpoch(kReferenceDate + qint64(lastTime), QTimeZone::systemTimeZone()).date();
}

// Marks the newest items up to the count, then any others last played today: with a count of 2 and
// five games played today, all five are marked.
void MarkMostRecent(clGameItem* items, u32 n, u32 recent, const QDate& today)
{
    if (!items || n == 0)
        return;
    for (u32 i = 0; i < n; ++i)
        items[i].mostRecent = false;
    const std::vector<u32> order
        = OrderBy(n, [items](u32 a, u32 b) { return items[a].lastTime > items[b].lastTime; });
    const u32 k = MarkCount(recent, n);
    u32 marked = 0;
    u32 i = 0;
    for (; i < n && marked < k && items[order[i]].lastTime != 0; ++i, ++marked)
        items[order[i]].mostRecent = true;
    // Falling short means the items ran out or the next has no time, so nothing is left to mark.
    if (marked < k)
        return;
    for (; i < n; ++i) {
        clGameItem& item = items[order[i]];
        // Times only get older from here, so the first item not from today ends the search.
        if (item.lastTime == 0 || LocalDateOf(item.lastTime) != today)
            return;
        item.mostRecent = true;
    }
}
