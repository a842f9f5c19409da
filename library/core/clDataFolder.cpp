/*
 * Works out where the program's data lives and opens, creates, finds and deletes files there.
 * Paths are built from the platform's data home, the shared gDataFolder name and an optional
 * escaped sub-folder, so SetDataFolder has to run before paths are meant to lie in a named folder.
 * Functions that only report a path make no folders, while those that enter or create one make the
 * data home first. The QString overloads convert their arguments and pass them to the char
 * versions, which hold the logic.
 */
#include "library/core/clDataFolder.h"

#include "library/core/clFileFind.h"
#include "library/core/clFolder.h"
#include "library/core/clFormat.h"
#include "platform/Folders.h"

#include <QDir>

#include <cstring>

#include <unistd.h>

// Empty until SetDataFolder stores a name; until then the data folder is the data home itself.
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

// Paths are built whole and cut only where they go into a caller's buffer: a folder cut to
// a fixed length would name some other folder, and files would be made there.
std::string DataFolderPath(const std::string& library, const char* subFolder)
{
    std::string path = library + "/" + gDataFolder;
    if (subFolder != nullptr) {
        path += '/';
        // Escaping keeps the sub-folder a single path component, so a player's name with a slash
        // in it cannot lead to another folder.
        path += SafeFileName(subFolder);
    }
    return path;
}

std::string MakerFolderPath(const std::string& library)
{
    return library + "/" + kMakerFolder;
}

// Only the first dot is escaped, which is enough to keep a name from being "." or ".." or a hidden
// file. Bytes of 0x80 and up pass, so UTF-8 letters stay readable.
bool NeedsEscape(unsigned char c, bool first)
{
    return c == '/' || c < 0x20 || c == 0x7F || (first && c == '.');
}

// Runs step in a scope that restores the working folder however the step ends.
template <typename Step> void InWorkingFolderScope(Step step)
{
    // The working folder belongs to the whole process, so code in other threads that uses relative
    // paths sees the change while step runs.
    clFolder saved;
    step(saved);
}

// The UTF-8 text of a platform string, or null for a null string.
class Utf8 {
public:
    // Keeps the converted bytes alive for Get. In a call such as Open(Utf8(name).Get(), ...) the
    // temporary lives until the call has returned, so the pointer must not be stored beyond that.
    explicit Utf8(const QString& text)
        : fNull(text.isNull())
        , fText(text.toUtf8())
    {
    }

    const char* Get() const { return fNull ? nullptr : fText.constData(); }

private:
    bool fNull;
    QByteArray fText;
};

} // namespace

std::string SafeFileName(std::string_view name)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string safe;
    safe.reserve(name.size());
    bool first = true;
    for (const char byte : name) {
        // char may be signed; without the cast a byte such as 0xC3 would be negative, count as
        // below 0x20 and give a bad index into kHex.
        const auto c = static_cast<unsigned char>(byte);
        if (NeedsEscape(c, first)) {
            // Example: "../a" becomes "%2E.%2Fa", as the second dot is no longer first.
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
        // The path is entered before name is tested, so a null name still makes the data home but
        // leaves gDataFolder unchanged.
        if (!folder.Initialize(DataFolderPath(MakeLibraryPath(), nullptr).c_str()) || name == nullptr)
            return;
        FormatString(gDataFolder, sizeof gDataFolder, "%s", name);
        folder.Initialize(gDataFolder);
    });
}

void SetDataFolder(const QString& name)
{
    SetDataFolder(Utf8(name).Get());
}

void GetDataFolderPath(char* out, u32 length, const char* subFolder)
{
    // Uses LibraryPath, so asking for the path creates nothing on disk.
    if (out != nullptr && length != 0)
        FormatString(out, length, "%s", DataFolderPath(LibraryPath(), subFolder).c_str());
}

void EnterDataFolder(clFolder& folder, const char* subFolder)
{
    // CreateFolders puts the working folder back when it is done, so only the Initialize below
    // acts on the caller's folder object. A null sub-folder enters the data folder itself.
    if (subFolder != nullptr)
        clDataFile::CreateFolders(subFolder);
    folder.Initialize(DataFolderPath(MakeLibraryPath(), subFolder).c_str());
}

void EnterDataFolder(clFolder& folder, const QString& subFolder)
{
    EnterDataFolder(folder, Utf8(subFolder).Get());
}

QUrl GetDataFolderURL()
{
    // cleanPath drops the trailing slash that an empty gDataFolder would leave: "/d/" becomes
    // "/d".
    return QUrl::fromLocalFile(QDir::cleanPath(platform::DataHome() + "/" + QString::fromUtf8(gDataFolder)));
}

void GetMakerFolderPath(char* out, u32 length)
{
    if (out != nullptr && length != 0)
        FormatString(out, length, "%s", MakerFolderPath(LibraryPath()).c_str());
}

void EnterMakerFolder(clFolder& folder)
{
    folder.Initialize(MakerFolderPath(MakeLibraryPath()).c_str());
}

void CreateMakerFolder()
{
    // Enters the folder only for its side effect of making the data home; the scope then returns
    // to the previous working folder.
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

bool clDataFile::ResolvePath(char* out, u32 length, const char* name, const char* subFolder)
{
    if (out == nullptr || length == 0 || name == nullptr || subFolder == nullptr)
        return false;
    // Cut to fit, a path would name some other file, and a bare name left bare would be a
    // file of whatever the working folder is.
    const bool bare = std::strchr(name, '/') == nullptr;
    const std::string path = bare ? DataFolderPath(LibraryPath(), subFolder) + "/" + name : name;
    // Equality is too long as well, because the terminator needs a byte: a buffer of 1024 takes a
    // path of at most 1023 bytes.
    if (path.size() >= length) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool clDataFile::Open(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return false;
    char path[1024];
    // The one-argument Open is the one from clFile. The using declarations in the class keep it
    // visible beside the two-argument overloads, which would otherwise hide it.
    return ResolvePath(path, sizeof path, name, subFolder) && Open(path);
}

bool clDataFile::Open(const QString& name, const QString& subFolder)
{
    return Open(Utf8(name).Get(), Utf8(subFolder).Get());
}

bool clDataFile::Create(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return false;
    // Runs before the name is looked at, so the data folders are made even when name is a path
    // that leads elsewhere.
    CreateFolders(subFolder);
    char path[1024];
    return ResolvePath(path, sizeof path, name, subFolder) && Create(path);
}

bool clDataFile::Create(const QString& name, const QString& subFolder)
{
    return Create(Utf8(name).Get(), Utf8(subFolder).Get());
}

void clDataFile::Delete(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return;
    char path[1024];
    // Nothing is deleted when the path does not fit. The result of unlink is ignored, so a file
    // that is already missing passes silently.
    if (ResolvePath(path, sizeof path, name, subFolder))
        ::unlink(path);
}

void clDataFile::Delete(const QString& name, const QString& subFolder)
{
    Delete(Utf8(name).Get(), Utf8(subFolder).Get());
}

bool clDataFile::Exists(const char* name, const char* subFolder)
{
    if (name == nullptr || subFolder == nullptr)
        return false;
    char path[1024];
    return ResolvePath(path, sizeof path, name, subFolder) && FileExists(path);
}

bool clDataFile::Exists(const QString& name, const QString& subFolder)
{
    return Exists(Utf8(name).Get(), Utf8(subFolder).Get());
}

void clDataFile::CreateFolders(const char* subFolder)
{
    InWorkingFolderScope([subFolder](clFolder& folder) {
        // The sub-folder is given as a relative name, so it counts from the data folder just
        // entered. If entering failed, the && stops here; otherwise the name would be taken from
        // whatever folder the process was in. It gets the same escaping as in DataFolderPath, so
        // both name the same folder.
        if (folder.Initialize(DataFolderPath(MakeLibraryPath(), nullptr).c_str()) && subFolder != nullptr)
            folder.Initialize(SafeFileName(subFolder).c_str());
    });
}

void clDataFile::CreateFolders(const QString& subFolder)
{
    CreateFolders(Utf8(subFolder).Get());
}
