/*
 * Chooses the back end that loads sounds and recognises WAVE files by their first bytes. An
 * installed back end takes precedence; otherwise a ModuleBackEnd is made on demand, which passes
 * each load on to the one it gets from the sound module.
 */
#include "platform/SoundEffect.h"

#include "platform/Modules.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kSoundModule = "tilvora_sound";

// The multimedia back end lives in the sound module, loaded with the first sound: the program
// starts without the multimedia stack. A missing module leaves every sound silent.
class ModuleBackEnd : public SoundBackEnd {
public:
    std::unique_ptr<SoundVoice> Load(const QString& path) override
    {
        // Checked first, so that a file of another kind doesn't load the module.
        if (!LooksLikeWave(path))
            return nullptr;
        if (!fTried) {
            // Set before the lookup: a module that fails to load isn't tried again for each sound.
            fTried = true;
            using Make = SoundBackEnd* (*)();
            if (auto make = reinterpret_cast<Make>(ModuleFunction(kSoundModule, "tilvora_sound_back_end")))
                fBackEnd.reset(make());
        }
        return fBackEnd ? fBackEnd->Load(path) : nullptr;
    }

private:
    bool fTried = false;
    std::unique_ptr<SoundBackEnd> fBackEnd;
};

std::unique_ptr<SoundBackEnd>& Installed()
{
    static std::unique_ptr<SoundBackEnd> backEnd;
    return backEnd;
}

} // namespace

SoundBackEnd& CurrentSoundBackEnd()
{
    auto& backEnd = Installed();
    if (!backEnd)
        backEnd = std::make_unique<ModuleBackEnd>();
    return *backEnd;
}

std::unique_ptr<SoundBackEnd> SetSoundBackEnd(std::unique_ptr<SoundBackEnd> backEnd)
{
    // The reference CurrentSoundBackEnd gave earlier stays good only as long as the caller keeps
    // the returned pointer. Installing null makes the next call there create a new ModuleBackEnd.
    auto old = std::move(Installed());
    Installed() = std::move(backEnd);
    return old;
}

bool HasAudioOutput()
{
    using Has = bool (*)();
    auto has = reinterpret_cast<Has>(ModuleFunction(kSoundModule, "tilvora_sound_has_output"));
    return has && has();
}

bool LooksLikeWave(const QString& path)
{
    const int fd = OpenRegularFile(path.toUtf8().constData(), O_RDONLY);
    if (fd < 0)
        return false;
    // "RIFF", four bytes of size that aren't checked, then "WAVE"; a shorter file fails the read.
    QByteArray start(12, '\0');
    const bool read = ::read(fd, start.data(), size_t(start.size())) == start.size();
    ::close(fd);
    return read && start.startsWith("RIFF") && start.mid(8, 4) == "WAVE";
}

} // namespace platform
