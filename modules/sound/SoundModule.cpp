// The sound back end on the platform's multimedia stack, a module of its own so that the
// program starts without that stack and loads it with the first sound.
#include "platform/SoundEffect.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <cstdio>
#include <memory>

namespace {

// Whether the system has an audio output, followed through the device list's changes instead of
// asked at every sound. Without one the multimedia stack complains at every sound it loads; the
// player is told once for the run, and the sounds stay silent until a device comes.
class OutputWatch {
public:
    OutputWatch()
    {
        QObject::connect(&fDevices, &QMediaDevices::audioOutputsChanged, [this] { Update(); });
        Update();
    }

    bool HasOutput() const { return fHasOutput; }

    bool MayPlay()
    {
        if (fHasOutput)
            return true;
        if (!fTold)
            std::fprintf(stderr, "tilvora: no audio device detected: the game plays without sound.\n");
        fTold = true;
        return false;
    }

private:
    void Update() { fHasOutput = !QMediaDevices::audioOutputs().isEmpty(); }

    QMediaDevices fDevices;
    bool fHasOutput = false;
    bool fTold = false;
};

// The file is loaded at once where there is an output, else with the first play once one came.
class EffectVoice : public platform::SoundVoice {
public:
    EffectVoice(const QString& path, std::shared_ptr<OutputWatch> output)
        : fPath(path)
        , fOutput(std::move(output))
    {
        if (fOutput->HasOutput())
            fEffect.setSource(QUrl::fromLocalFile(fPath));
    }

    // QSoundEffect starts a play asked for while it is still loading once the file is in.
    void Play() override
    {
        if (!fOutput->MayPlay())
            return;
        if (fEffect.source().isEmpty())
            fEffect.setSource(QUrl::fromLocalFile(fPath));
        fEffect.play();
    }
    void Stop() override { fEffect.stop(); }
    bool IsPlaying() const override { return fEffect.isPlaying(); }
    void SetVolume(float volume) override { fEffect.setVolume(volume); }
    void SetLoops(bool loops) override { fEffect.setLoopCount(loops ? QSoundEffect::Infinite : 1); }

private:
    QString fPath;
    std::shared_ptr<OutputWatch> fOutput;
    QSoundEffect fEffect;
};

class EffectBackEnd : public platform::SoundBackEnd {
public:
    std::unique_ptr<platform::SoundVoice> Load(const QString& path) override
    {
        return std::make_unique<EffectVoice>(path, fOutput);
    }

private:
    std::shared_ptr<OutputWatch> fOutput = std::make_shared<OutputWatch>();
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
