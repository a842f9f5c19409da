// A file whose bare name lies in the data folder, in the sub-folder of one player.
#pragma once

#include "library/core/clFile.h"

class clDataFile : public clFile {
public:
    clDataFile() = default;
    ~clDataFile() override;

    using clFile::Create;
    using clFile::Open;

    // A name holding a "/" is a path and stays as it is; a bare name becomes
    // <data folder>/<sub-folder>/<name>. The sub-folder goes through SafeFileName. False, with
    // an empty text in out, when the result does not fit in length bytes: the operations below
    // then refuse the name. False without touching out for a null argument or length 0.
    static bool ResolvePath(char* out, u32 length, const char* name, const char* subFolder);

    bool Open(const char* name, const char* subFolder);
    bool Open(const QString& name, const QString& subFolder);
    // Makes the folders first; truncates, mode 0600 for a new file.
    bool Create(const char* name, const char* subFolder);
    bool Create(const QString& name, const QString& subFolder);
    static void Delete(const char* name, const char* subFolder);
    static void Delete(const QString& name, const QString& subFolder);
    // The name may hold "*" and "?".
    static bool Exists(const char* name, const char* subFolder);
    static bool Exists(const QString& name, const QString& subFolder);

    // Makes <data folder> and, with a sub-folder, <data folder>/<sub-folder>; the working
    // folder stays as it was.
    static void CreateFolders(const char* subFolder);
    static void CreateFolders(const QString& subFolder);
};
