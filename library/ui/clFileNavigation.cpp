/*
 * Builds a file dialog, runs it modally and hands back paths that pass a type check. Run makes a
 * panel through the virtual Create when none is held, shows it with RunPanel, then sends the
 * accepted files through the virtual CheckedChoice, which the save dialog overrides to complete a
 * name. The result stays in fChosen, from which the open dialog serves its count and paths.
 * Titles, prompts, messages and file names go straight to the panel and are dropped when there is
 * none, so they come after Create; file types are kept in the object and applied to each new
 * panel.
 */
#include "library/ui/clFileNavigation.h"

#include "library/core/clDataFolder.h"
#include "library/ui/clUiText.h"
#include "library/ui/clWindow.h"
#include "platform/ModalSession.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>

#include <cstring>
#include <set>

namespace {

// Copies the whole UTF-8 text with its NUL, or nothing.
bool CopyWhole(const QString& text, char* buffer, u32 length)
{
    if (!buffer || length == 0)
        return false;
    const QByteArray bytes = text.toUtf8();
    // The size is in UTF-8 bytes and leaves out the NUL, so a length equal to it is one byte
    // short: "abc" needs 4 and is refused at 3.
    if (static_cast<u64>(bytes.size()) >= length)
        return false;
    std::memcpy(buffer, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return true;
}

const char kMessageLabel[] = "panelMessage";

// Every navigation object alive, so that the quit path can take their panels down.
std::set<clFileNavigation*>& LiveNavigations()
{
    // Made on first use, so a navigation object with static storage can register whatever the
    // order of initialisation, and the set outlives it.
    static std::set<clFileNavigation*> live;
    return live;
}

} // namespace

clFileNavigation::clFileNavigation()
{
    LiveNavigations().insert(this);
}

clFileNavigation::~clFileNavigation()
{
    LiveNavigations().erase(this);
}

void clFileNavigation::ReleasePanels()
{
    // The objects stay registered and keep their file types; the title, prompt and message go with
    // the panel and have to be set again on a new one.
    for (clFileNavigation* navigation : LiveNavigations()) {
        navigation->panel.reset();
        navigation->fChosen.clear();
    }
}

void clFileNavigation::Prepare(QFileDialog::AcceptMode mode)
{
    // Chosen before the other settings, as Qt asks. SetMessage relies on it too, since it adds a
    // row to the widget dialog's own layout.
    panel->setOption(QFileDialog::DontUseNativeDialog, true);
    panel->setAcceptMode(mode);
    panel->setDirectory(GetDataFolderURL().toLocalFile());
    panel->setWindowModality(Qt::ApplicationModal);
    fChosen.clear();
    ApplyFileTypes();
}

// Turns the kept types into one name filter: png and jpg give "(*.png *.jpg)". The filter only
// guides the panel; CheckedChoice is what refuses a file.
void clFileNavigation::ApplyFileTypes()
{
    if (!panel)
        return;
    QStringList patterns;
    for (const QString& type : fTypes)
        patterns.append(QStringLiteral("*.") + type);
    panel->setNameFilter(
        patterns.isEmpty() ? QString() : QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
}

bool clFileNavigation::Create()
{
    panel = std::make_unique<QFileDialog>();
    // Types named before the panel existed are the ones this panel applies.
    Prepare(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    return true;
}

// Needs a held panel; both Run methods see to that first.
bool clFileNavigation::RunPanel(QWidget* placeOver)
{
    platform::ModalSession session(panel.get());
    if (placeOver) {
        // The guarded pointer turns null if the window is destroyed before the placement is
        // called. Subtracting the panel's own centre gives its top-left corner: a window centred
        // at (500, 400) puts a 400 by 200 panel at (301, 301).
        session.SetPlacement([placeOver = QPointer<QWidget>(placeOver)](QWidget* window) {
            if (placeOver)
                window->move(placeOver->frameGeometry().center() - window->rect().center());
        });
    }
    // The session lives on this stack; a panel kept for another run must not reach it then.
    const QMetaObject::Connection finished
        = QObject::connect(panel.get(), &QDialog::finished, panel.get(), [&session](int result) {
              if (session.IsRunning())
                  session.Stop(result);
          });
    const int result = session.Run();
    QObject::disconnect(finished);
    return result == QDialog::Accepted;
}

std::optional<QString> clFileNavigation::Run()
{
    // A panel already held is run again with the settings it has.
    if (!panel && !Create())
        return std::nullopt;
    // Cleared before the run, so a cancelled or refused one leaves no earlier choice behind.
    fChosen.clear();
    if (!RunPanel(nullptr))
        return std::nullopt;
    std::optional<QStringList> chosen = CheckedChoice(panel->selectedFiles());
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    fChosen = *chosen;
    // With several files chosen this is just the first; the open dialog gives out the rest by
    // index.
    return fChosen.front();
}

bool clFileNavigation::RunForPath(char* buffer, u32 length)
{
    if (!buffer || length == 0)
        return false;
    // Run is virtual, so a save dialog is placed over its window here too. A path too long for the
    // buffer still stays in fChosen.
    const std::optional<QString> path = Run();
    return path && CopyWhole(*path, buffer, length);
}

bool clFileNavigation::HasAllowedType(const QString& path) const
{
    // An empty list of types means no limit.
    if (fTypes.isEmpty())
        return true;
    // The suffix is what follows the last dot: "a.tar.gz" gives "gz". With types set, a name
    // without a suffix is refused, while "photo.PNG" passes for png.
    const QString suffix = QFileInfo(path).suffix();
    return !suffix.isEmpty() && fTypes.contains(suffix, Qt::CaseInsensitive);
}

std::optional<QStringList> clFileNavigation::CheckedChoice(const QStringList& chosen) const
{
    for (const QString& path : chosen) {
        // One refused path refuses the whole choice: a.png with b.txt, when only png is allowed,
        // gives none rather than a.png alone.
        if (!HasAllowedType(path))
            return std::nullopt;
    }
    return chosen;
}

void clFileNavigation::SetTitle(const QString& text)
{
    // A null string is ignored, while an empty one counts as text and is applied.
    if (panel && !text.isNull())
        panel->setWindowTitle(text);
}

void clFileNavigation::SetTitle(const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        SetTitle(*value);
}

void clFileNavigation::SetPrompt(const QString& text)
{
    if (panel && !text.isNull())
        panel->setLabelText(QFileDialog::Accept, text);
}

void clFileNavigation::SetPrompt(const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        SetPrompt(*value);
}

void clFileNavigation::SetMessage(const QString& text)
{
    if (!panel || text.isNull())
        return;
    // Found again by its object name, so a second message replaces the text instead of adding
    // another label.
    auto* label = panel->findChild<QLabel*>(QString::fromLatin1(kMessageLabel));
    if (!label) {
        auto* grid = qobject_cast<QGridLayout*>(panel->layout());
        if (!grid)
            return;
        label = new QLabel(panel.get());
        label->setObjectName(QString::fromLatin1(kMessageLabel));
        label->setWordWrap(true);
        // The row count is one past the last row, so the label gets a new row below everything,
        // across all columns.
        grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
    }
    label->setText(text);
}

void clFileNavigation::SetMessage(const char* text)
{
    if (std::optional<QString> value = UiTextFromUtf8(text))
        SetMessage(*value);
}

void clFileNavigation::SetFileTypes(const QStringList& extensions)
{
    // Kept without a panel too: callers name the types first and let the run make the panel.
    fTypes.clear();
    for (const QString& extension : extensions) {
        // An extension is one plain name: anything else would widen the filter.
        const QString clean = extension.trimmed();
        // From "png", "*.jpg", ".bmp" and " gif " only png and gif are kept.
        if (clean.isEmpty() || clean.contains(QLatin1Char('.')) || clean.contains(QLatin1Char('*'))
            || clean.contains(QLatin1Char('/')) || clean.contains(QLatin1Char(' ')))
            continue;
        // Order matters: the save dialog completes names with the first type kept.
        fTypes.append(clean);
    }
    ApplyFileTypes();
}

void clFileNavigation::SetImageTypes()
{
    SetFileTypes(
        { QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp") });
}

void clFileNavigation::SetSoundTypes()
{
    SetFileTypes({ QStringLiteral("wav"), QStringLiteral("mp3"), QStringLiteral("aac"), QStringLiteral("ac3"),
        QStringLiteral("adts"), QStringLiteral("aif"), QStringLiteral("aifc"), QStringLiteral("aiff"),
        QStringLiteral("au"), QStringLiteral("caf"), QStringLiteral("m4a"), QStringLiteral("mp4"),
        QStringLiteral("sd2"), QStringLiteral("snd") });
}

clFileSaveDialog::~clFileSaveDialog()
{
    parentWindow = nullptr;
}

std::optional<QString> clFileSaveDialog::Run()
{
    if (!panel && !Create())
        return std::nullopt;
    fChosen.clear();
    // Null when no window was set or it has since been destroyed; the panel then runs without a
    // placement.
    if (!RunPanel(parentWindow.data()))
        return std::nullopt;
    std::optional<QStringList> chosen = CheckedChoice(panel->selectedFiles());
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    fChosen = *chosen;
    return fChosen.front();
}

std::optional<QStringList> clFileSaveDialog::CheckedChoice(const QStringList& chosen) const
{
    if (chosen.isEmpty())
        return std::nullopt;
    QString path = chosen.front();
    // A path ending in a slash names a folder, not a file to save.
    if (QFileInfo(path).fileName().isEmpty())
        return std::nullopt;
    // With wav as the first type, "song" becomes "song.wav" and "song.txt" becomes "song.txt.wav".
    // The list has a front here, because an empty one allows every path.
    if (!HasAllowedType(path))
        path += QLatin1Char('.') + GetFileTypes().front();
    return QStringList { path };
}

void clFileSaveDialog::SetParent(const clWindow& window)
{
    parentWindow = window.GetWindow();
}

void clFileSaveDialog::SetParent(QWidget* window)
{
    // Takes the top-level window, so a view inside it can be passed and the panel is still centred
    // on the whole frame.
    parentWindow = window ? window->window() : nullptr;
}

void clFileSaveDialog::SetFileName(const QString& name)
{
    if (panel && !name.isNull())
        panel->selectFile(name);
}

void clFileSaveDialog::SetFileName(const char* name)
{
    if (std::optional<QString> value = UiTextFromUtf8(name))
        SetFileName(*value);
}

void clFileSaveDialog::SetFileType(const QString& extension)
{
    // Replaces the whole list with this one type; null leaves the list as it was.
    if (!extension.isNull())
        SetFileTypes({ extension });
}

void clFileSaveDialog::SetFileType(const char* extension)
{
    if (std::optional<QString> value = UiTextFromUtf8(extension))
        SetFileType(*value);
}

bool clFileChooseDialog::Create()
{
    panel = std::make_unique<QFileDialog>();
    Prepare(QFileDialog::AcceptOpen);
    panel->setFileMode(QFileDialog::ExistingFile);
    // No new folders from an open panel.
    panel->setOption(QFileDialog::ReadOnly, true);
    return true;
}

bool clFileOpenDialog::Create()
{
    if (!clFileChooseDialog::Create())
        return false;
    // Has to follow the base call, which sets the mode for a single file.
    panel->setFileMode(QFileDialog::ExistingFiles);
    return true;
}

u32 clFileOpenDialog::GetFileCount() const
{
    // Counts the choice kept by the last run, not what is marked in the panel.
    return panel ? static_cast<u32>(fChosen.size()) : 0;
}

std::optional<QString> clFileOpenDialog::GetFilePath(u32 index) const
{
    if (index >= GetFileCount())
        return std::nullopt;
    return fChosen[static_cast<qsizetype>(index)];
}

bool clFileOpenDialog::GetFilePath(u32 index, char* buffer, u32 length) const
{
    const std::optional<QString> path = GetFilePath(index);
    return path && CopyWhole(*path, buffer, length);
}
