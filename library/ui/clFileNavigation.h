// File panels: the open and save panels every file command goes through, over Qt's own
// widget-based file dialog run in a modal session of ours. Every panel starts in the data
// folder and accepts only the file types its caller names.
#pragma once

#include "library/core/clTypes.h"

#include <QFileDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class clWindow;

// A save panel.
class clFileNavigation {
public:
    clFileNavigation();
    virtual ~clFileNavigation();
    clFileNavigation(const clFileNavigation&) = delete;
    clFileNavigation& operator=(const clFileNavigation&) = delete;

    // Makes a fresh panel in the data folder, dropping one held before.
    virtual bool Create();
    // Runs the panel application-modal; the chosen path, or none when it is cancelled or the
    // choice is not of an allowed type.
    virtual std::optional<QString> Run();
    // Run, then the path's UTF-8 text into the buffer. False for a null buffer or a length of
    // 0 (no panel is shown), a cancelled run, or a path that does not fit with its NUL: a cut
    // path would name another file. The buffer changes only on success.
    virtual bool RunForPath(char* buffer, u32 length);

    void SetTitle(const QString& text);
    void SetTitle(const char* text);
    void SetPrompt(const QString& text);
    void SetPrompt(const char* text);
    void SetMessage(const QString& text);
    void SetMessage(const char* text);
    // Extensions without the dot; a chosen file must have one of them. Named before the panel
    // exists, they are kept for the panel that Create or Run makes.
    void SetFileTypes(const QStringList& extensions);
    void SetImageTypes();
    void SetSoundTypes();

    // Drops the panel of every navigation object still alive. A panel kept for the whole run
    // would otherwise outlive the application object, which Qt widgets must not; the quit path
    // calls this. A later Run makes a fresh panel.
    static void ReleasePanels();

    QFileDialog* GetPanel() const { return panel.get(); }
    const QStringList& GetFileTypes() const { return fTypes; }

protected:
    // Settings every panel shares; the panel is already held.
    void Prepare(QFileDialog::AcceptMode mode);
    void ApplyFileTypes();
    // The accepted choice checked against the allowed types; none when one is refused.
    virtual std::optional<QStringList> CheckedChoice(const QStringList& chosen) const;
    bool HasAllowedType(const QString& path) const;
    // Modal run of the panel; true when it was accepted.
    bool RunPanel(QWidget* placeOver);

    std::unique_ptr<QFileDialog> panel;
    QStringList fChosen;

private:
    QStringList fTypes;
};

// A save panel that knows the window it belongs to (it is placed over it).
class clFileSaveDialog : public clFileNavigation {
public:
    clFileSaveDialog() = default;
    ~clFileSaveDialog() override;

    std::optional<QString> Run() override;

    void SetParent(const clWindow& window);
    void SetParent(QWidget* window);
    void SetFileName(const QString& name);
    void SetFileName(const char* name);
    void SetFileType(const QString& extension);
    void SetFileType(const char* extension);

protected:
    // A name without an allowed extension gets the first one, as the caller named the type.
    std::optional<QStringList> CheckedChoice(const QStringList& chosen) const override;

private:
    QPointer<QWidget> parentWindow;
};

// An open panel for one existing file.
class clFileChooseDialog : public clFileNavigation {
public:
    bool Create() override;
};

// An open panel for several existing files.
class clFileOpenDialog : public clFileChooseDialog {
public:
    bool Create() override;

    u32 GetFileCount() const;
    // None or false when the index is not below the count; the copy is false too when the
    // path does not fit.
    std::optional<QString> GetFilePath(u32 index) const;
    bool GetFilePath(u32 index, char* buffer, u32 length) const;
};
