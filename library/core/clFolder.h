// A scoped change of the working folder: the folder in force at construction comes back when
// the scope ends, whatever was entered or created inside it.
#pragma once

class clFolder {
public:
    clFolder();
    // Throws clException("clFolder::Initialize") for a null path or when the change fails;
    // the working folder is then unchanged.
    explicit clFolder(const char* path);
    ~clFolder();
    clFolder(const clFolder&) = delete;
    clFolder& operator=(const clFolder&) = delete;

    // Changes to path, creating its last level (mode 0777) when the first change fails. An empty
    // path succeeds without a change; a null path fails.
    bool Initialize(const char* path);

    static bool ChangeTo(const char* path);
    // One level, mode 0777.
    static bool Create(const char* path);

    const char* GetSaved() const { return saved; }

private:
    // Room for any path the system allows (PATH_MAX), so a deep working folder still comes
    // back. Empty when it could not be read; going back then fails quietly.
    char saved[4096] = {};
};
