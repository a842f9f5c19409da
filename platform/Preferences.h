// The application's preferences domain: a tree of dictionaries, booleans, 32-bit integers,
// strings and byte blocks kept in one CBOR file and written back atomically on Synchronize.
#pragma once

#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

class PreferencesDomain {
public:
    // The file is read on first use. Its folder is created when the domain is first written.
    explicit PreferencesDomain(QString filePath);

    // $XDG_CONFIG_HOME/Tilvora/preferences.cbor, the one domain of the running program.
    static PreferencesDomain& Application();
    static QString ApplicationFilePath();

    // A copy of the top-level value, undefined when there is none.
    QCborValue CopyValue(const QString& key);
    // Values of other kinds than the five of the store (see IsStorable) are refused.
    bool SetValue(const QString& key, const QCborValue& value);
    void RemoveValue(const QString& key);
    // A copy of the whole tree.
    QCborMap CopyAll();

    // Writes pending changes. True when nothing was pending or the file was replaced whole;
    // a failed write keeps the changes pending. A file that exists but could not be read is
    // never overwritten: the domain stays read-only for the rest of the run.
    bool Synchronize();

    // Forgets every value in memory, written or not; the next access reads the file again.
    void Reload();
    // Renames the file beside itself as "<file>.bad" (or ".bad.1", ".bad.2", ... when taken,
    // so no earlier copy is overwritten) and continues with an empty tree. False when the
    // file could not be moved: the domain then stays read-only.
    bool SetAside();

    const QString& FilePath() const { return fPath; }
    // Where the last damaged file was moved to, empty when none was.
    const QString& SetAsidePath() const { return fSetAsidePath; }
    bool IsReadOnly() const { return fReadOnly; }
    // What stands at the file's place when it is not a file ("a FIFO", "a folder"...); the
    // domain is then read-only. Empty otherwise.
    const QString& NotAFile() const { return fNotAFile; }

    // Test seam: runs after the new contents are written in full and before they replace the
    // file, so a test can end the process exactly between the two steps.
    void SetBeforeReplaceHook(std::function<void()> hook) { fBeforeReplace = std::move(hook); }

    // A dictionary with text keys and storable values, a boolean, an integer that fits in
    // 32 bits, a string or a byte block.
    static bool IsStorable(const QCborValue& value);

    // The file's contents: the CBOR self-describe tag around the top-level dictionary.
    static QByteArray Encode(const QCborMap& tree);
    // The tree of a file's contents, or nothing for contents that are not a well-formed
    // encoding of a storable tree (no tag, trailing bytes, a kind the store does not hold).
    static std::optional<QCborMap> Decode(const QByteArray& bytes);

    // Files larger than this are refused as damaged rather than read into memory.
    static constexpr qint64 kMaximumFileSize = 64 * 1024 * 1024;

private:
    void EnsureLoaded();
    bool Write();

    QString fPath;
    QCborMap fTree;
    bool fLoaded = false;
    bool fDirty = false;
    bool fReadOnly = false;
    QString fSetAsidePath;
    QString fNotAFile;
    std::function<void()> fBeforeReplace;
};

} // namespace platform
