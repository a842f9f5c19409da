// Saved-game files: a header, the steps oldest first, then chunks (tag 1 holds
// the snapshot).
#include "framework/clSavedGame.h"

#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "library/core/clFile.h"
#include "library/core/clReplacingFile.h"
#include "platform/RegularFile.h"
#include "platform/WriteFailure.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include <strings.h>

namespace {

const char* (*gPlayerName)() = nullptr;

u32 GetU32(const u8* bytes)
{
    return u32(bytes[0]) | u32(bytes[1]) << 8 | u32(bytes[2]) << 16 | u32(bytes[3]) << 24;
}

void PutU32(u8* bytes, u32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = u8(value >> (8 * i));
}

// A bare name goes into the player's folder (created for a save); a path with a
// slash is used as it is.
bool ResolvePath(const char* path, std::string& resolved, bool forWriting)
{
    if (std::strchr(path, '/')) {
        resolved = path;
        return true;
    }
    const char* player = gPlayerName ? gPlayerName() : nullptr;
    if (!player || !*player)
        return false;
    clDataFile dataFile;
    if (forWriting)
        dataFile.CreateFolders(player);
    char buffer[1024] = {};
    dataFile.ResolvePath(buffer, sizeof buffer, path, player);
    resolved = buffer;
    return std::strchr(buffer, '/') != nullptr;
}

// Steps read in place by their number: a save moves no cursor of the game's history.
bool WriteSteps(clFile& file, const clMoveList& list)
{
    for (u32 i = 0; i < list.count; ++i) {
        if (!list.StepAt(i)->Write(&file))
            return false;
    }
    return true;
}

bool PlaceFits(const clMove& place, const clGameSizes& sizes)
{
    switch (place.kind) {
    case clMove::kEmpty:
        return true;
    case clMove::kFoundation:
        return place.a < sizes.places && place.d < sizes.places;
    case clMove::kCell:
        return place.b < sizes.places && place.c < sizes.places && place.d < sizes.places;
    case clMove::kFreeCell:
    case clMove::kSingle:
        return place.a < sizes.places;
    case clMove::kStock:
    case clMove::kWaste:
        return place.d < sizes.places;
    case clMove::kPosition:
        for (double value : { place.x, place.y, place.z }) {
            if (!std::isfinite(value) || value < 0 || value > sizes.extent)
                return false;
        }
        return true;
    default:
        return false;
    }
}

u32 FormOf(const clMoveStep& step)
{
    if (step.IsPair())
        return kPairSteps;
    if (step.IsMarker())
        return kMarkerSteps;
    return step.IsFromOnly() ? kFromOnlySteps : kCompoundSteps;
}

bool StepFits(const clMoveStep& step, const clGameSizes& sizes)
{
    if ((FormOf(step) & sizes.forms) == 0)
        return false;
    if (step.IsPair())
        return step.first < sizes.tiles && step.second < sizes.tiles;
    if (step.IsMarker())
        return true;
    if (!step.IsFromOnly() && step.index >= sizes.tiles)
        return false;
    return PlaceFits(step.from, sizes) && PlaceFits(step.to, sizes);
}

// The most steps of a form one history may hold.
u32 MostOf(u32 form, const clGameSizes& sizes)
{
    switch (form) {
    case kPairSteps:
        return sizes.pairs;
    case kFromOnlySteps:
        return sizes.fromOnly;
    case kCompoundSteps:
        return sizes.compound;
    default:
        return std::numeric_limits<u32>::max();
    }
}

// The fewest bytes a step of the given forms takes in a file: its tag, and a place is at least
// its kind and one number.
u32 LeastStepBytes(u32 forms)
{
    if (forms & kMarkerSteps)
        return 4;
    if (forms & (kPairSteps | kFromOnlySteps))
        return 12;
    if (forms & kCompoundSteps)
        return 24;
    return 4;
}

u32 Remaining(clFile& file, u32 size)
{
    const u32 at = file.Tell();
    return at < size ? size - at : 0;
}

// Reads count steps, each checked against the sizes; with a list, they are pushed into it. A
// count that the rest of the file cannot hold is refused before anything is allocated. The room
// is reserved for the first steps, and for all of them once that many were read: a long file
// refused early (more pairs than any board holds) takes little memory, a sound one one block.
bool ReadSteps(clFile& file, u32 size, u32 count, const clGameSizes& sizes, clMoveList* list)
{
    constexpr u32 kFirstRoom = 1u << 20;
    if (count > Remaining(file, size) / LeastStepBytes(sizes.forms))
        return false;
    if (list) {
        list->Empty();
        if (!list->Reserve(std::min(count, kFirstRoom)))
            return false;
    }
    std::array<u32, clMoveStep::kTagFromOnly + 1> held {};
    for (u32 i = 0; i < count; ++i) {
        clMoveStep step;
        if (!step.Read(&file) || !StepFits(step, sizes))
            return false;
        const u32 form = FormOf(step);
        if (++held[std::countr_zero(form)] > MostOf(form, sizes))
            return false;
        if (!list)
            continue;
        if (i == list->capacity && !list->Reserve(count))
            return false;
        list->Push(&step);
        // A history that could not grow starts again from nothing: a cut history is no load.
        if (list->count != i + 1)
            return false;
    }
    return true;
}

// The steps after the header and the chunks after them. Without lists, every step is only
// checked: a whole file is found sound before its history takes any memory.
bool ReadBody(clFile& file, u32 size, const u8* header, const clGameSizes& sizes, clMoveList* steps,
    std::unique_ptr<clMoveList>* snapshot)
{
    if (!ReadSteps(file, size, GetU32(header + 76), sizes, steps))
        return false;
    if (steps)
        steps->Seek(GetU32(header + 80));
    u32 tag = 0;
    u32 length = 0;
    while (file.ReadU32(tag) && file.ReadU32(length)) {
        if (tag != clSavedGame::kSnapshotTag) {
            if (length > Remaining(file, size))
                break;
            file.Skip(length);
            continue;
        }
        // The length of a snapshot chunk says nothing: its content is read whole.
        u32 count = 0;
        u32 cursor = 0;
        if (!file.ReadU32(count) || !file.ReadU32(cursor))
            return false;
        std::unique_ptr<clMoveList> list = snapshot ? std::make_unique<clMoveList>() : nullptr;
        if (!ReadSteps(file, size, count, sizes, list.get()))
            return false;
        if (snapshot) {
            list->Seek(cursor);
            *snapshot = std::move(list);
        }
    }
    return true;
}

// Only a regular file: a FIFO or a device named like a saved game would block or never end.
clSavedGameFault OpenSavedGame(clFile& file, const char* path)
{
    if (file.OpenRegular(path))
        return clSavedGameFault::kNone;
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
        return clSavedGameFault::kMissing;
    case EINVAL:
        return clSavedGameFault::kNotAFile;
    default:
        return clSavedGameFault::kUnreadable;
    }
}

} // namespace

void SetSavedGamePlayerSource(const char* (*playerName)())
{
    gPlayerName = playerName;
}

void clSavedGame::SetName(const char* newName)
{
    std::memset(name, 0, sizeof name);
    if (newName)
        std::strncpy(name, newName, kNameSize);
}

void clSavedGame::GetName(char* buffer, u32 size) const
{
    if (!buffer || size == 0)
        return;
    const size_t length = std::min<size_t>(std::strlen(name), size - 1);
    std::memcpy(buffer, name, length);
    buffer[length] = 0;
}

bool WriteSavedGame(
    const char* path, const clSavedGameHeader& header, const clMoveList& moves, const clMoveList* snapshot)
{
    if (!path)
        return false;
    std::string target;
    if (!ResolvePath(path, target, true))
        return false;

    u8 bytes[clSavedGame::kHeaderSize] = {};
    if (header.name)
        std::strncpy(reinterpret_cast<char*>(bytes), header.name, clSavedGame::kNameSize);
    PutU32(bytes + 64, header.number);
    PutU32(bytes + 68, header.winnable ? 1 : 0);
    PutU32(bytes + 72, header.time);
    PutU32(bytes + 76, moves.count);
    PutU32(bytes + 80, moves.cursor);
    PutU32(bytes + 84, clSavedGame::kMagic);
    PutU32(bytes + 88, clSavedGame::kVersion);

    clReplacingFile out(target.c_str());
    clFile& file = out.File();
    bool ok = out.IsOpen() && file.WriteData(bytes, sizeof bytes) && WriteSteps(file, moves);
    if (ok && snapshot) {
        ok = file.WriteU32(clSavedGame::kSnapshotTag) && file.WriteU32(clSavedGame::kSnapshotLength)
            && file.WriteU32(snapshot->count) && file.WriteU32(snapshot->cursor)
            && WriteSteps(file, *snapshot);
    }
    return out.Commit(ok);
}

std::string SaveFailedText(const char* what, const char* path, int error)
{
    const QString folder = QFileInfo(QString::fromUtf8(path ? path : "")).path();
    return std::string(what) + ": " + platform::WriteFailureCause(error, folder).toStdString() + ".";
}

bool clSavedGame::Load(const char* path)
{
    return Read(path) == clSavedGameFault::kNone;
}

clSavedGameFault clSavedGame::Read(const char* path)
{
    return ReadFile(path, true);
}

clSavedGameFault clSavedGame::Check(const char* path)
{
    return ReadFile(path, false);
}

clSavedGameFault clSavedGame::ReadFile(const char* path, bool keep)
{
    if (!path || (keep && !moves))
        return clSavedGameFault::kMissing;
    std::string source;
    if (!ResolvePath(path, source, false))
        return clSavedGameFault::kMissing;
    clFile file;
    if (const clSavedGameFault fault = OpenSavedGame(file, source.c_str()); fault != clSavedGameFault::kNone)
        return fault;
    // A step is a few 4-byte numbers: read one by one from the disk, a long game took seconds.
    file.ReadAhead();
    const u32 size = file.GetSize();
    file.Seek(0);
    u8 header[kHeaderSize];
    if (!file.ReadData(header, sizeof header))
        return clSavedGameFault::kDamaged;
    // Files of the older layout have neither magic nor version: their steps start
    // at 84.
    if (GetU32(header + 84) != kMagic)
        file.Seek(kOldHeaderSize);
    char named[kNameSize + 1] = {};
    std::memcpy(named, header, kNameSize);
    const bool ownGame = own.empty() || ::strcasecmp(named, own.c_str()) == 0;
    keep = keep && ownGame;
    // One pass, into lists of the reader's own that replace the record's only once the whole file
    // is sound. A count is held to what the rest of the file can hold before its room is taken,
    // so a hostile count never costs the memory it claims.
    clMoveList steps;
    std::unique_ptr<clMoveList> snapshotSteps;
    if (!ReadBody(file, size, header, ownGame ? sizes : clGameSizes(), keep ? &steps : nullptr,
            keep ? &snapshotSteps : nullptr))
        return clSavedGameFault::kDamaged;
    if (header[0] == 0)
        return clSavedGameFault::kNoName;
    std::memcpy(name, named, sizeof name);
    if (!keep)
        return clSavedGameFault::kNone;
    number = GetU32(header + 64);
    winnable = GetU32(header + 68) != 0;
    time = GetU32(header + 72);
    *moves = std::move(steps);
    if (snapshotSteps) {
        if (snapshot) {
            *snapshot = std::move(*snapshotSteps);
        } else {
            createdSnapshot = std::move(snapshotSteps);
            snapshot = createdSnapshot.get();
        }
    }
    return clSavedGameFault::kNone;
}

std::string AutosaveFileName(const char* key, bool climb)
{
    return SafeFileName(std::string(key ? key : "")) + (climb ? ".vozkc" : ".vozk");
}

bool ReadSavedGameName(const char* path, char* buffer, u32 size)
{
    if (!path || !buffer || size == 0)
        return false;
    std::string source;
    if (!ResolvePath(path, source, false))
        return false;
    clFile file;
    u8 header[clSavedGame::kHeaderSize];
    if (OpenSavedGame(file, source.c_str()) != clSavedGameFault::kNone || !file.ReadData(header, sizeof header)
        || header[0] == 0)
        return false;
    const u32 length = std::min<u32>(clSavedGame::kNameSize, size - 1);
    std::memcpy(buffer, header, length);
    buffer[length] = 0;
    return true;
}

clSavedGameFault CheckSavedGame(const char* path, std::string* gameName)
{
    clSavedGame record;
    const clSavedGameFault fault = record.Check(path);
    if (fault == clSavedGameFault::kNone && gameName)
        *gameName = record.Name();
    return fault;
}

const char* SavedGameFaultText(clSavedGameFault fault)
{
    switch (fault) {
    case clSavedGameFault::kNone:
        return "";
    case clSavedGameFault::kMissing:
        return "The file cannot be found.";
    case clSavedGameFault::kNotAFile:
        return "It is not a file but a folder or a device.";
    case clSavedGameFault::kUnreadable:
        return "The file cannot be read.";
    case clSavedGameFault::kNoName:
        return "The saved game does not name its game.";
    case clSavedGameFault::kDamaged:
        break;
    }
    return kSavedGameUnreadableText;
}

std::string SavedGameFaultText(clSavedGameFault fault, const char* path)
{
    const std::string kind = platform::WhatStandsAt(path);
    if (fault != clSavedGameFault::kNotAFile || kind.empty())
        return SavedGameFaultText(fault);
    return "It is " + kind + ", not a file.";
}
