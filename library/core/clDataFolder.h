// Where the program keeps its own files: the data folder with one sub-folder per player, and
// the maker's folder for added tile sets. Both lie in the user's data home. Every sub-folder
// argument is a player's name and goes through SafeFileName, so it is one level, never a path.
#pragma once

#include "library/core/clDataFile.h"
#include "library/core/clTypes.h"

#include <QString>
#include <QUrl>

#include <string>
#include <string_view>

class clFolder;

// The program's own data folder inside the data home: player folders and custom layouts.
constexpr const char* kDataFolderName = "Tilvora";

// Name of the data folder inside the data home; empty until SetDataFolder.
extern char gDataFolder[1024];

// The one gate for outside text (player names, layout titles, saved-game names) that becomes a
// file or folder name. Names that are safe already come back unchanged, so existing files
// keep their names; otherwise these bytes are written as "%" and two upper-case hex digits:
//   "/" (would name another folder), NUL and the control characters 0x01-0x1F and 0x7F,
//   and a "." at the start (hidden files, and the names "." and "..": ".." becomes "%2E.").
// Every other byte, "%" and non-ASCII UTF-8 included, stays. The result is itself safe, so the
// mapping may be applied twice. Two names can map to one ("a/b" and "a%2Fb"): the price of
// keeping ordinary names as they are. The empty name stays empty; callers refuse it.
std::string SafeFileName(std::string_view name);
// A null text gives the empty name.
std::string SafeFileName(const char* name);
QString SafeFileName(const QString& name);

// Enters <data home>/<current gDataFolder> (creating it), stores name in gDataFolder (at most
// 1023 bytes) and creates the folder of that name there: called once at start-up, when the
// current name is empty, it makes <data home>/<name>. The working folder stays as it was.
void SetDataFolder(const char* name);
void SetDataFolder(const QString& name);

// <data home>/<gDataFolder>[/<sub-folder>], bounded; creates nothing.
void GetDataFolderPath(char* out, u32 length, const char* subFolder);
// Makes the data folder, or a player's folder in it, the working folder until folder's scope
// ends, creating what is missing. A failure leaves the working folder as it was.
void EnterDataFolder(clFolder& folder, const char* subFolder);
void EnterDataFolder(clFolder& folder, const QString& subFolder);
QUrl GetDataFolderURL();

// <data home>/Ostrel.
void GetMakerFolderPath(char* out, u32 length);
void EnterMakerFolder(clFolder& folder);
void CreateMakerFolder();

// The stand-ins for the user's Library and Application Support folders: both the data home.
QUrl GetLibraryURL();
QUrl GetAppSupportURL();
