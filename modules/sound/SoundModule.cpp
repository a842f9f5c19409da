// The sound back end on the platform's multimedia stack, a module of its own so that the
// program starts without that stack and loads it with the first sound.
#include "platform/SoundEffect.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class EffectVoice : public platform::SoundVoice {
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

class EffectBackEnd : public platform::SoundBackEnd {
public:
    std::unique_ptr<platform::SoundVoice> Load(const QString& path) override
    {
        return std::make_unique<EffectVoice>(path);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT platform::SoundBackEnd* tilvora_sound_back_end()
{
    return new EffectBackEnd;
}

extern "C" Q_DECL_EXPORT bool tilvora_sound_has_output()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}
