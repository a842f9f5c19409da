// The layout index, held for the whole run.
#include "games/matching/clLayoutIndex.h"

#include "framework/clGameTable.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <new>
#include <cctype>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct LayoutRow {
    std::string title;
    std::string path;
    u32 kind = kLayoutKindNone;
    // Flag bit 0 of the header: one of the program's own layouts, of any size.
    bool builtIn = false;
    // The path with links and dots resolved, taken once: empty while the file cannot be reached.
    std::string canonical;
};

constexpr u32 kIndexGrowth = 32;

std::vector<LayoutRow> gLayoutRows;

// Looked up beside the rows, so that a file added to an index of 10,000 rows costs what it costs
// with ten: comparing its path and its title with every row before it made a start with many
// layouts cost the square of their count.
struct RowLookup {
    std::unordered_map<std::string, std::size_t> byPath;
    std::unordered_map<std::string, std::size_t> byCanonical;
    // Rows whose path could not be resolved when they came: resolved again while looked for.
    std::vector<std::size_t> unresolved;
    // Rows by title, folded as strcasecmp compares.
    std::unordered_map<std::string, u32> titleUses;
};

RowLookup gLookup;

std::string Folded(const std::string& text)
{
    std::string folded = text;
    for (char& c : folded)
        c = char(::tolower(static_cast<unsigned char>(c)));
    return folded;
}

void CountTitle(const std::string& title, int change)
{
    u32& uses = gLookup.titleUses[Folded(title)];
    uses = change > 0 ? uses + 1 : (uses > 0 ? uses - 1 : 0);
}

void LookUpRow(std::size_t row)
{
    const LayoutRow& layout = gLayoutRows[row];
    gLookup.byPath.try_emplace(layout.path, row);
    if (layout.canonical.empty())
        gLookup.unresolved.push_back(row);
    else
        gLookup.byCanonical.try_emplace(layout.canonical, row);
    CountTitle(layout.title, +1);
}

void ClearLookup()
{
    gLookup = RowLookup();
}

void RebuildLookup()
{
    ClearLookup();
    for (std::size_t row = 0; row < gLayoutRows.size(); ++row)
        LookUpRow(row);
}

// Files of one folder matching "*.layout", by file name: the order decides which of two layouts
// of one title keeps it, so it must not depend on the file system.
QStringList LayoutFilesIn(const QString& folder)
{
    QDir dir(folder);
    dir.setNameFilters({ QStringLiteral("*.layout") });
    dir.setFilter(QDir::Files | QDir::CaseSensitive);
    dir.setSorting(QDir::Name);
    return dir.entryList();
}

void AddRow(const char* title, const char* path, u32 kind, bool builtIn, std::string canonical);
std::string CanonicalPath(const char* path);

// A file the listing of a folder found: its resolved path is the folder's and its name unless
// it is a link, which spares resolving every component of every path again.
void AddHeaderOf(const std::string& path, const std::string& folder = {}, const QString& name = {})
{
    clLayoutHeader header;
    if (!ReadLayoutHeader(path.c_str(), &header) || path.size() > kMaxLayoutPath)
        return;
    struct stat status {};
    const bool plain = !folder.empty() && ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    AddRow(header.title, path.c_str(), header.Kind(), header.flags & kLayoutBuiltIn,
        plain ? folder + '/' + name.toStdString() : CanonicalPath(path.c_str()));
}

std::string CanonicalFolder(const QString& folder)
{
    return QFileInfo(folder).canonicalFilePath().toStdString();
}

std::string DefaultLayoutDataFolder()
{
    char path[1024] = {};
    GetDataFolderPath(path, sizeof path, nullptr);
    return path;
}

bool SameText(const std::string& a, const char* b)
{
    return b && ::strcasecmp(a.c_str(), b) == 0;
}

// The built-in games' names and keys, folded.
const std::unordered_set<std::string>& BuiltInTitles()
{
    static const std::unordered_set<std::string> titles = [] {
        std::unordered_set<std::string> folded;
        for (const clGameDef* def = gGameDefs; def->name; ++def) {
            char key[64];
            MakeKeyFromName(def->name, key, sizeof key);
            folded.insert(Folded(def->name));
            folded.insert(Folded(def->key ? def->key : key));
        }
        return folded;
    }();
    return titles;
}

// Taken by a built-in game's name or key, or by another row's title.
bool TitleTaken(const std::string& title, std::size_t self)
{
    const std::string folded = Folded(title);
    if (BuiltInTitles().count(folded))
        return true;
    const auto found = gLookup.titleUses.find(folded);
    u32 uses = found == gLookup.titleUses.end() ? 0 : found->second;
    if (uses > 0 && self < gLayoutRows.size() && SameText(title, gLayoutRows[self].title.c_str()))
        --uses;
    return uses > 0;
}

// Each layout is its own game, with its own statistics and saved games, all keyed by title: a
// title already taken gets the file's name in brackets, and a number when that is taken too.
std::string DistinctTitle(const char* title, const char* path, std::size_t self)
{
    std::string wanted = title;
    if (!TitleTaken(wanted, self))
        return wanted;
    std::string file = QFileInfo(QString::fromUtf8(path)).completeBaseName().toStdString();
    const std::string bracketed = wanted + " (" + file + ")";
    wanted = bracketed;
    for (u32 n = 2; TitleTaken(wanted, self); ++n)
        wanted = bracketed + " " + std::to_string(n);
    return wanted;
}

std::string CanonicalPath(const char* path)
{
    return QFileInfo(QString::fromUtf8(path)).canonicalFilePath().toStdString();
}

// One file reached by two paths (relative and absolute, through a link) is one layout, one row:
// the first row of that path or that resolved path; none is gLayoutRows.size(). Each row
// resolves its own path once, when it comes, or while it could not be resolved yet.
std::size_t RowOfFile(const char* path, const std::string& canonical)
{
    std::size_t first = gLayoutRows.size();
    if (const auto found = gLookup.byPath.find(path); found != gLookup.byPath.end())
        first = found->second;
    if (canonical.empty())
        return first;
    if (const auto found = gLookup.byCanonical.find(canonical); found != gLookup.byCanonical.end())
        first = std::min(first, found->second);
    auto& unresolved = gLookup.unresolved;
    for (auto it = unresolved.begin(); it != unresolved.end();) {
        LayoutRow& row = gLayoutRows[*it];
        row.canonical = CanonicalPath(row.path.c_str());
        if (row.canonical.empty()) {
            ++it;
            continue;
        }
        gLookup.byCanonical.try_emplace(row.canonical, *it);
        if (row.canonical == canonical)
            first = std::min(first, *it);
        it = unresolved.erase(it);
    }
    return first;
}

const clLayoutCatalogue kCatalogue
    = { GetLayoutCount, GetLayoutTitle, GetLayoutPath, GetLayoutKind, IsLayoutOwn };

} // namespace

bool BuildLayoutIndex()
{
    return BuildLayoutIndex(DefaultLayoutDataFolder().c_str());
}

bool BuildLayoutIndex(const char* dataFolder)
{
    FreeLayoutIndex();
    {
        clLayout board;
        if (!board.Initialize() || !board.LoadFile(kStandardLayout))
            return false;
    }
    const QStringList here = LayoutFilesIn(QStringLiteral("."));
    const QStringList sub = LayoutFilesIn(QStringLiteral("layouts"));
    const QString data = dataFolder ? QString::fromUtf8(dataFolder) : QString();
    const QStringList inData = data.isEmpty() ? QStringList() : LayoutFilesIn(data);
    if (!GrowLayoutIndex(u32(here.size() + sub.size() + inData.size()) + kIndexGrowth))
        return false;

    AddHeaderOf(kStandardLayout);
    if (gLayoutRows.empty())
        return false;
    const std::string hereFolder = CanonicalFolder(QStringLiteral("."));
    for (const QString& name : here) {
        if (name.compare(QLatin1String(kStandardLayout), Qt::CaseInsensitive) != 0)
            AddHeaderOf(name.toStdString(), hereFolder, name);
    }
    const std::string subFolder = CanonicalFolder(QStringLiteral("layouts"));
    for (const QString& name : sub)
        AddHeaderOf("layouts/" + name.toStdString(), subFolder, name);
    const std::string dataFolderPath = data.isEmpty() ? std::string() : CanonicalFolder(data);
    for (const QString& name : inData)
        AddHeaderOf((data + QLatin1Char('/') + name).toStdString(), dataFolderPath, name);

    // Equal titles keep the order in which the folders were searched.
    std::stable_sort(gLayoutRows.begin() + 1, gLayoutRows.end(), [](const LayoutRow& p, const LayoutRow& q) {
        return ::strcasecmp(p.title.c_str(), q.title.c_str()) < 0;
    });
    RebuildLookup();
    return true;
}

void FreeLayoutIndex()
{
    gLayoutRows.clear();
    gLayoutRows.shrink_to_fit();
    ClearLookup();
}

u32 GetLayoutCount()
{
    return u32(gLayoutRows.size());
}

const char* GetLayoutTitle(u32 row)
{
    return row < gLayoutRows.size() ? gLayoutRows[row].title.c_str() : nullptr;
}

const char* GetLayoutPath(u32 row)
{
    return row < gLayoutRows.size() ? gLayoutRows[row].path.c_str() : nullptr;
}

u32 GetLayoutKind(u32 row)
{
    return row < gLayoutRows.size() ? gLayoutRows[row].kind : kLayoutKindNone;
}

u32 FindLayout(const char* title)
{
    if (!title)
        return 0;
    for (u32 row = 0; row < gLayoutRows.size(); ++row) {
        if (::strcasecmp(gLayoutRows[row].title.c_str(), title) == 0)
            return row;
    }
    return 0;
}

bool IsLayoutOwn(u32 row)
{
    return row < gLayoutRows.size() && gLayoutRows[row].kind != kLayoutKindBuiltIn
        && !gLayoutRows[row].builtIn;
}

void AddLayout(const char* title, const char* path, u32 kind)
{
    if (!title || !path || std::strlen(path) > kMaxLayoutPath)
        return;
    // The file itself, when it reads, says what it is: callers that count tiles cannot see the
    // flag of one of the program's own layouts.
    clLayoutHeader header;
    if (ReadLayoutHeader(path, &header))
        AddRow(title, path, header.Kind(), header.flags & kLayoutBuiltIn, CanonicalPath(path));
    else
        AddRow(title, path, kind, kind == kLayoutKindBuiltIn, CanonicalPath(path));
}

namespace {

// A row of the same file takes the new title and what the file now is: a layout saved over
// another is listed by its new size at once.
void AddRow(const char* title, const char* path, u32 kind, bool builtIn, std::string canonical)
{
    if (const std::size_t row = RowOfFile(path, canonical); row < gLayoutRows.size()) {
        std::string distinct = DistinctTitle(title, path, row);
        CountTitle(gLayoutRows[row].title, -1);
        CountTitle(distinct, +1);
        gLayoutRows[row].title = std::move(distinct);
        gLayoutRows[row].kind = kind;
        gLayoutRows[row].builtIn = builtIn;
        return;
    }
    if (gLayoutRows.size() == gLayoutRows.capacity() && !GrowLayoutIndex(kIndexGrowth))
        return;
    gLayoutRows.push_back(
        { DistinctTitle(title, path, gLayoutRows.size()), path, kind, builtIn, std::move(canonical) });
    LookUpRow(gLayoutRows.size() - 1);
}

} // namespace

bool AddLayoutFile(const char* path, u32* row)
{
    const u32 before = GetLayoutCount();
    if (row)
        *row = before;
    clLayoutHeader header;
    if (!path || std::strlen(path) > kMaxLayoutPath || !ReadLayoutHeader(path, &header))
        return false;
    AddRow(header.title, path, header.Kind(), header.flags & kLayoutBuiltIn, CanonicalPath(path));
    return GetLayoutCount() == before + 1;
}

bool GrowLayoutIndex(u32 n)
{
    try {
        gLayoutRows.reserve(gLayoutRows.capacity() + n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool IsLayoutWritable(const char* path)
{
    clFile file;
    u8 bytes[kLayoutHeaderSize];
    clLayoutHeader header;
    if (!path || !file.Open(path) || !file.ReadData(bytes, sizeof bytes))
        return false;
    return ParseLayoutHeader(bytes, sizeof bytes, &header) && !(header.flags & kLayoutBuiltIn);
}

const clLayoutCatalogue* LayoutIndexCatalogue()
{
    return &kCatalogue;
}
