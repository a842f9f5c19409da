#include "library/core/clDataFolder.h"

#include "library/core/clFileFind.h"
#include "library/core/clFolder.h"
#include "library/core/clFormat.h"
#include "platform/Folders.h"

#include <QDir>

#include <cstring>

#include <unistd.h>

char gDataFolder[1024] = {};

namespace {

constexpr char kMakerFolder[] = "Ostrel";

// Taken afresh on every call: tests and the user may move the data home at any time.
std::string LibraryPath()
{
    return platform::DataHome().toStdString();
}

// A fresh account has no data home yet: every level of it is made, not only the last.
std::string MakeLibraryPath()
{
    platform::MakeFolderPath(platform::DataHome());
    return LibraryPath();
}

bool NeedsEscape(unsigned char c, bool first)
{
    return c == '/' || c < 0x20 || c == 0x7F || (first && c == '.');
}

// Runs step in a scope that restores the working folder however the step ends.
template <typename Step> void InWorkingFolderScope(Step step)
{
    clFolder saved;
    step(saved);
}

} // namespace

std::string SafeFileName(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string safe;
    safe.reserve(name.size());
    bool first = true;
    for (const char byte : name) {
        const auto c = static_cast<unsigned char>(byte);
        if (NeedsEscape(c, first)) {
            safe += '%';
            safe += kHex[c >> 4];
            safe += kHex[c & 0xF];
        } else {
            safe += byte;
        }
        first = false;
    }
    return safe;
}

std::string SafeFileName(const char* name)
{
    return name == nullptr ? std::string() : SafeFileName(std::string_view(name));
}

QString SafeFileName(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    return QString::fromStdString(SafeFileName(std::string_view(utf8.constData(), size_t(utf8.size()))));
}

void SetDataFolder(const char* name)
{
    InWorkingFolderScope([name](clFolder& folder) {
        char path[1024];
        FormatString(path, sizeof path, "%s/%s", MakeLibraryPath().c_str(), gDataFolder);
        if (!folder.Initialize(path) || name == nullptr)
            return;
        FormatString(gDataFolder, sizeof gDataFolder, "%s", name);
        folder.Initialize(gDataFolder);
    });
}

void GetDataFolderPath(char* out, u32 length, const char* subFolder)
{
    if (out == nullptr || length == 0)
        return;
    if (subFolder == nullptr)
        FormatString(out, length, "%s/%s", LibraryPath().c_str(), gDataFolder);
    else
        FormatString(
            out, length, "%s/%s/%s", LibraryPath().c_str(), gDataFolder, SafeFileName(subFolder).c_str());
}

void EnterDataFolder(clFolder& folder, const char* subFolder)
{
    if (subFolder != nullptr)
        clDataFile::CreateFolders(subFolder);
    else
        MakeLibraryPath();
    char path[1024];
    GetDataFolderPath(path, sizeof path, subFolder);
    folder.Initialize(path);
}

QUrl GetDataFolderURL()
{
    return QUrl::fromLocalFile(QDir::cleanPath(platform::DataHome() + "/" + QString::fromUtf8(gDataFolder)));
}

void GetMakerFolderPath(char* out, u32 length)
{
    if (out == nullptr || length == 0)
        return;
    FormatString(out, length, "%s/%s", LibraryPath().c_str(), kMakerFolder);
}

void EnterMakerFolder(clFolder& folder)
{
    MakeLibraryPath();
    char path[1024];
    GetMakerFolderPath(path, sizeof path);
    folder.Initialize(path);
}

void CreateMakerFolder()
{
    InWorkingFolderScope([](clFolder& folder) { EnterMakerFolder(folder); });
}

QUrl GetLibraryURL()
{
    return QUrl::fromLocalFile(platform::DataHome());
}

QUrl GetAppSupportURL()
{
    return QUrl::fromLocalFile(platform::DataHome());
}

clDataFile::~clDataFile() = default;

void clDataFile::ResolvePath(char* out, u32 length, const char* name, const char* subFolder)
{
    if (out == nullptr || length == 0 || name == nullptr || subFolder == nullptr)
        return;
    if (std::strchr(name, '/') == nullptr) {
        char folder[1024];
        GetDataFolderPath(folder, sizeof folder, subFolder);
        if (std::strlen(folder) + std::strlen(name) + 1 < length) {
            FormatString(out, length, "%s/%s", folder, name);
            return;
        }
    }
    FormatString(out, length, "%s", name);
}

bool clDataFile::Open(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return false;
    char path[1024];
    ResolvePath(path, sizeof path, name, subFolder);
    return Open(path);
}

bool clDataFile::Open(const QString& name, const QString& subFolder)
{
    if (name.isNull() || subFolder.isNull())
        return false;
    return Open(name.toUtf8().constData(), subFolder.toUtf8().constData());
}

bool clDataFile::Create(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return false;
    CreateFolders(subFolder);
    char path[1024];
    ResolvePath(path, sizeof path, name, subFolder);
    return Create(path);
}

bool clDataFile::Create(const QString& name, const QString& subFolder)
{
    if (name.isNull() || subFolder.isNull())
        return false;
    return Create(name.toUtf8().constData(), subFolder.toUtf8().constData());
}

void clDataFile::Delete(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return;
    char path[1024];
    ResolvePath(path, sizeof path, name, subFolder);
    ::unlink(path);
}

void clDataFile::Delete(const QString& name, const QString& subFolder)
{
    if (!name.isNull() && !subFolder.isNull())
        Delete(name.toUtf8().constData(), subFolder.toUtf8().constData());
}

bool clDataFile::Exists(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return false;
    char path[1024];
    ResolvePath(path, sizeof path, name, subFolder);
    return FileExists(path);
}

bool clDataFile::Exists(const QString& name, const QString& subFolder)
{
    if (name.isNull() || subFolder.isNull())
        return false;
    return Exists(name.toUtf8().constData(), subFolder.toUtf8().constData());
}

void clDataFile::CreateFolders(const char* subFolder)
{
    InWorkingFolderScope([subFolder](clFolder& folder) {
        char path[1024];
        FormatString(path, sizeof path, "%s/%s", MakeLibraryPath().c_str(), gDataFolder);
        if (folder.Initialize(path) && subFolder != nullptr)
            folder.Initialize(SafeFileName(subFolder).c_str());
    });
}
