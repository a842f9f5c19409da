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
#include <string>
#include <strings.h>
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

void AddRow(const char* title, const char* path, u32 kind, bool builtIn);

void AddHeaderOf(const std::string& path)
{
    clLayoutHeader header;
    if (ReadLayoutHeader(path.c_str(), &header))
        AddRow(header.title, path.c_str(), header.Kind(), header.flags & kLayoutBuiltIn);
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

// Taken by a built-in game's name or key, or by another row's title.
bool TitleTaken(const std::string& title, std::size_t self)
{
    for (const clGameDef* def = gGameDefs; def->name; ++def) {
        char key[64];
        MakeKeyFromName(def->name, key, sizeof key);
        if (SameText(title, def->name) || SameText(title, def->key ? def->key : key))
            return true;
    }
    for (std::size_t row = 0; row < gLayoutRows.size(); ++row) {
        if (row != self && SameText(title, gLayoutRows[row].title.c_str()))
            return true;
    }
    return false;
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

// One file reached by two paths (relative and absolute, through a link) is one layout, one row.
// Each row resolves its own path once: resolving every row again for each file added made a
// start with many layouts cost the square of their count.
bool SameFile(LayoutRow& row, const char* path, const std::string& canonical)
{
    if (row.path == path)
        return true;
    if (canonical.empty())
        return false;
    if (row.canonical.empty())
        row.canonical = CanonicalPath(row.path.c_str());
    return row.canonical == canonical;
}

// A row of the same file takes the new title and what the file now is: a layout saved over
// another is listed by its new size at once.
void AddRow(const char* title, const char* path, u32 kind, bool builtIn)
{
    if (!title || !path || std::strlen(path) > kMaxLayoutPath)
        return;
    std::string canonical = CanonicalPath(path);
    for (std::size_t row = 0; row < gLayoutRows.size(); ++row) {
        if (SameFile(gLayoutRows[row], path, canonical)) {
            gLayoutRows[row].title = DistinctTitle(title, path, row);
            gLayoutRows[row].kind = kind;
            gLayoutRows[row].builtIn = builtIn;
            return;
        }
    }
    if (gLayoutRows.size() == gLayoutRows.capacity() && !GrowLayoutIndex(kIndexGrowth))
        return;
    gLayoutRows.push_back(
        { DistinctTitle(title, path, gLayoutRows.size()), path, kind, builtIn, std::move(canonical) });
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
    for (const QString& name : here) {
        if (name.compare(QLatin1String(kStandardLayout), Qt::CaseInsensitive) != 0)
            AddHeaderOf(name.toStdString());
    }
    for (const QString& name : sub)
        AddHeaderOf("layouts/" + name.toStdString());
    for (const QString& name : inData)
        AddHeaderOf((data + QLatin1Char('/') + name).toStdString());

    // Equal titles keep the order in which the folders were searched.
    std::stable_sort(gLayoutRows.begin() + 1, gLayoutRows.end(), [](const LayoutRow& p, const LayoutRow& q) {
        return ::strcasecmp(p.title.c_str(), q.title.c_str()) < 0;
    });
    return true;
}

void FreeLayoutIndex()
{
    gLayoutRows.clear();
    gLayoutRows.shrink_to_fit();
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
    // The file itself, when it reads, says what it is: callers that count tiles cannot see the
    // flag of one of the program's own layouts.
    clLayoutHeader header;
    if (path && ReadLayoutHeader(path, &header))
        AddRow(title, path, header.Kind(), header.flags & kLayoutBuiltIn);
    else
        AddRow(title, path, kind, kind == kLayoutKindBuiltIn);
}

bool AddLayoutFile(const char* path, u32* row)
{
    const u32 before = GetLayoutCount();
    if (row)
        *row = before;
    clLayoutHeader header;
    if (!ReadLayoutHeader(path, &header))
        return false;
    AddRow(header.title, path, header.Kind(), header.flags & kLayoutBuiltIn);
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
