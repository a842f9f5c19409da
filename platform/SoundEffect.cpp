#include "platform/SoundEffect.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace platform {
namespace {

class EffectVoice : public SoundVoice {
public:
    explicit EffectVoice(const QString& path) { fEffect.setSource(QUrl::fromLocalFile(path)); }

    // QSoundEffect starts a play asked for while it is still loading once the file is in.
    void Play() override { fEffect.play(); }
    void Stop() override { fEffect.stop(); }
    bool IsPlaying() const override { return fEffect.isPlaying(); }
    void SetVolume(float volume) override { fEffect.setVolume(volume); }
    void SetLoops(bool loops) override { fEffect.setLoopCount(loops ? QSoundEffect::Infinite : 1); }

private:
    QSoundEffect fEffect;
};

class EffectBackEnd : public SoundBackEnd {
public:
    std::unique_ptr<SoundVoice> Load(const QString& path) override
    {
        if (!LooksLikeWave(path))
            return nullptr;
        return std::make_unique<EffectVoice>(path);
    }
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
        backEnd = std::make_unique<EffectBackEnd>();
    return *backEnd;
}

std::unique_ptr<SoundBackEnd> SetSoundBackEnd(std::unique_ptr<SoundBackEnd> backEnd)
{
    auto old = std::move(Installed());
    Installed() = std::move(backEnd);
    return old;
}

bool HasAudioOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool LooksLikeWave(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(12);
    return start.size() == 12 && start.startsWith("RIFF") && start.mid(8, 4) == "WAVE";
}

} // namespace platform
