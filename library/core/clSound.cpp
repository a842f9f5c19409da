/*
 * Plays sounds through the platform's current sound back end. A clSound owns one voice and passes
 * its calls on, doing nothing while it has none; the const char* overloads convert through ToPath
 * and hand over to the QString ones. PlaySoundFile keeps its sounds in one shared list, swept on
 * the next such play and emptied by Cleanup, which Qt runs as the application object goes. The
 * list has no lock, so its users must share a thread.
 */
#include "library/core/clSound.h"

#include "platform/SoundEffect.h"
#include "platform/Utf8.h"

#include <QCoreApplication>

#include <cstring>
#include <vector>

namespace {

// Fire-and-forget sounds live here until they have finished, so none is cut off; the rest
// go when the application object does, while the audio system is still there. Never destroyed:
// the sound player, a static object, lets them go from its destructor at exit, and one built
// before this list would go after it.
std::vector<std::unique_ptr<clSound>>& PlayingFiles()
{
    static auto* sounds = new std::vector<std::unique_ptr<clSound>>;
    return *sounds;
}

// Without an application object nothing is registered, and the next play tries again; once
// registered, later calls do nothing.
void CleanUpWithTheApplication()
{
    static bool registered = false;
    if (!registered && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine(clSound::Cleanup);
        registered = true;
    }
}

// On failure out stays as it was. An empty text passes, so the callers test for it themselves.
bool ToPath(const char* path, QString& out)
{
    if (path == nullptr)
        return false;
    const std::size_t length = std::strlen(path);
    if (!platform::IsValidUtf8(path, length))
        return false;
    out = QString::fromUtf8(path, qsizetype(length));
    return true;
}

} // namespace

// Constructor and destructor stand here because the header only declares SoundVoice, and
// unique_ptr needs the complete type to delete it.
clSound::clSound() = default;
clSound::~clSound() = default;

bool clSound::Load(const QString& path)
{
    if (path.isNull())
        return false;
    // The previous voice is let go even when the new file gives none.
    fSound = platform::CurrentSoundBackEnd().Load(path);
    return true;
}

bool clSound::Load(const char* path)
{
    QString text;
    return ToPath(path, text) && Load(text);
}

void clSound::Play()
{
    if (fSound && !fSound->IsPlaying())
        fSound->Play();
}

void clSound::Stop()
{
    if (fSound)
        fSound->Stop();
}

void clSound::SetVolume(double volume)
{
    // NaN fails both comparisons and is ignored too.
    if (fSound && volume >= 0.0 && volume <= 1.0)
        fSound->SetVolume(float(volume));
}

void clSound::SetLoops(bool loops)
{
    if (fSound)
        fSound->SetLoops(loops);
}

bool clSound::IsPlaying() const
{
    return fSound && fSound->IsPlaying();
}

void clSound::Cleanup()
{
    PlayingFiles().clear();
}

std::unique_ptr<clSound> LoadSound(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    auto sound = std::make_unique<clSound>();
    sound->Load(path);
    return sound;
}

std::unique_ptr<clSound> LoadSound(const char* path)
{
    QString text;
    return ToPath(path, text) ? LoadSound(text) : nullptr;
}

std::unique_ptr<clSound[]> LoadSounds(const QString& path, u32 count)
{
    if (path.isEmpty() || count == 0)
        return nullptr;
    auto sounds = std::make_unique<clSound[]>(count);
    for (u32 i = 0; i < count; ++i) {
        if (!sounds[i].Load(path))
            return nullptr;
    }
    return sounds;
}

std::unique_ptr<clSound[]> LoadSounds(const char* path, u32 count)
{
    QString text;
    return ToPath(path, text) ? LoadSounds(text, count) : nullptr;
}

void PlaySoundFile(const QString& path, double volume)
{
    if (path.isEmpty())
        return;
    CleanUpWithTheApplication();
    auto& sounds = PlayingFiles();
    // Sounds without a voice count as not playing and go here as well. The new sound joins only
    // after this sweep, since before Play it would be erased.
    std::erase_if(sounds, [](const std::unique_ptr<clSound>& sound) { return !sound->IsPlaying(); });
    auto sound = std::make_unique<clSound>();
    sound->Load(path);
    // Set before Play so the sound starts at this level; a volume out of range leaves the voice's
    // own.
    sound->SetVolume(volume);
    sound->Play();
    sounds.push_back(std::move(sound));
}

void PlaySoundFile(const char* path, double volume)
{
    QString text;
    if (ToPath(path, text))
        PlaySoundFile(text, volume);
}
