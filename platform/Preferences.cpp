/*
 * Holds a tree of CBOR values in memory in front of one file. Reads and changes of the tree first
 * go through EnsureLoaded, which reads the file once and leaves the domain in one of three states:
 * the decoded tree, an empty tree after the damaged file was moved aside, or an empty read-only
 * one. Changes touch only the tree and set fDirty; Synchronize alone carries them to disk, through
 * Write. fReadOnly bars that step, so a file whose contents are unknown is not replaced by the
 * empty tree standing in for it.
 */
#include "platform/Preferences.h"

#include "platform/Folders.h"
#include "platform/RegularFile.h"

#include <QCborStreamReader>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <limits>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool FitsIn32Bits(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

} // namespace

PreferencesDomain::PreferencesDomain(QString filePath)
    : fPath(std::move(filePath))
{
}

QString PreferencesDomain::ApplicationFilePath()
{
    return ConfigHome() + QStringLiteral("/Tilvora/preferences.cbor");
}

PreferencesDomain& PreferencesDomain::Application()
{
    static PreferencesDomain domain(ApplicationFilePath());
    return domain;
}

// Recurses through nested maps, so one bad key or value at any depth refuses the whole tree.
// Arrays, doubles, null and undefined fall to the default case; the integer 2147483648 is refused,
// 2147483647 accepted.
bool PreferencesDomain::IsStorable(const QCborValue& value)
{
    switch (value.type()) {
    case QCborValue::False:
    case QCborValue::True:
    case QCborValue::String:
    case QCborValue::ByteArray:
        return true;
    case QCborValue::Integer:
        return FitsIn32Bits(value.toInteger());
    case QCborValue::Map: {
        const QCborMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (!it.key().isString() || !IsStorable(it.value()))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

QByteArray PreferencesDomain::Encode(const QCborMap& tree)
{
    return QCborValue(QCborKnownTags::Signature, tree).toCbor();
}

std::optional<QCborMap> PreferencesDomain::Decode(const QByteArray& bytes)
{
    QCborStreamReader reader(bytes);
    const QCborValue value = QCborValue::fromCbor(reader);
    // The parser stops after one complete item, so the offset check is what catches trailing
    // bytes: a 20-byte tree followed by one stray byte gives offset 20 against size 21 and is
    // refused.
    if (reader.lastError() != QCborError::NoError || reader.currentOffset() != bytes.size())
        return std::nullopt;
    if (!value.isTag() || value.tag() != QCborTag(QCborKnownTags::Signature))
        return std::nullopt;
    const QCborValue tree = value.taggedValue();
    if (!tree.isMap() || !IsStorable(tree))
        return std::nullopt;
    return tree.toMap();
}

void PreferencesDomain::EnsureLoaded()
{
    if (fLoaded)
        return;
    // Set before the read, so a failed read is not tried again on every access; only Reload brings
    // another attempt.
    fLoaded = true;
    fTree = QCborMap();
    fDirty = false;
    if (!QFileInfo::exists(fPath))
        return;
    // Read without blocking: a FIFO at the file's place must not hold the start.
    QByteArray bytes;
    // A file over the limit passes this test with bytes still empty; Decode then refuses them and
    // the file is set aside like a damaged one.
    if (!ReadRegularFile(fPath, &bytes, kMaximumFileSize) && errno != EFBIG) {
        // Present but unreadable: we cannot know what it holds, so it must not be replaced.
        fReadOnly = true;
        fNotAFile = WhatStandsAt(fPath);
        return;
    }
    const std::optional<QCborMap> tree = Decode(bytes);
    if (tree)
        fTree = std::move(*tree);
    else
        SetAside();
}

QCborValue PreferencesDomain::CopyValue(const QString& key)
{
    EnsureLoaded();
    return fTree.value(key);
}

bool PreferencesDomain::SetValue(const QString& key, const QCborValue& value)
{
    EnsureLoaded();
    // An undefined value is refused too, so it cannot serve to remove a key.
    if (!IsStorable(value))
        return false;
    fTree.insert(key, value);
    fDirty = true;
    return true;
}

void PreferencesDomain::RemoveValue(const QString& key)
{
    EnsureLoaded();
    if (!fTree.contains(key))
        return;
    fTree.remove(key);
    fDirty = true;
}

QCborMap PreferencesDomain::CopyAll()
{
    EnsureLoaded();
    return fTree;
}

bool PreferencesDomain::Synchronize()
{
    EnsureLoaded();
    // With nothing pending this is a success even for a read-only domain; only a real change makes
    // it fail there.
    if (!fDirty)
        return true;
    if (fReadOnly || !Write())
        return false;
    fDirty = false;
    return true;
}

bool PreferencesDomain::Write()
{
    if (!MakeFolderPath(QFileInfo(fPath).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and puts it in place of the old one on commit, so a
    // failure before that leaves the old contents whole.
    QSaveFile file(fPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The temporary file gets the final permissions before any byte is in it.
    if (!file.setPermissions(kOwnerOnly)) {
        file.cancelWriting();
        return false;
    }
    const QByteArray bytes = Encode(fTree);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    if (fBeforeReplace)
        fBeforeReplace();
    return file.commit();
}

void PreferencesDomain::Reload()
{
    fLoaded = false;
    fDirty = false;
    // Cleared as well, so the next access judges the file afresh and the domain may become
    // writable again.
    fReadOnly = false;
    fSetAsidePath.clear();
    fNotAFile.clear();
    fTree = QCborMap();
}

bool PreferencesDomain::SetAside()
{
    fLoaded = true;
    fTree = QCborMap();
    fDirty = false;
    if (!QFile::exists(fPath))
        return true;
    // QFile::rename never replaces an existing file, so earlier copies survive.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString target
            = attempt == 0 ? fPath + QStringLiteral(".bad") : fPath + QStringLiteral(".bad.%1").arg(attempt);
        // Taken names are skipped: with ".bad" and ".bad.1" present, the file becomes ".bad.2". A
        // failed rename ends the search at once, and so does running out after ".bad.999"; both
        // leave the domain read-only.
        if (QFile::exists(target))
            continue;
        if (QFile::rename(fPath, target)) {
            fSetAsidePath = target;
            return true;
        }
        break;
    }
    fReadOnly = true;
    return false;
}

} // namespace platform
