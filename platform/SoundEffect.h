// Short sounds as the platform plays them: one loaded sound per voice, made by a back end
// that tests replace with their own. The real one plays WAV files through QSoundEffect, in the
// sound module that the first sound loads.
#pragma once

#include <QString>

#include <memory>

namespace platform {

class SoundVoice {
public:
    virtual ~SoundVoice() = default;
    // Never blocks: the sound plays on its own while the event loop runs.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetLoops(bool loops) = 0;
};

class SoundBackEnd {
public:
    virtual ~SoundBackEnd() = default;
    // None when the file cannot be read as a sound.
    virtual std::unique_ptr<SoundVoice> Load(const QString& path) = 0;
};

// The back end in use; the sound module's unless another was installed.
SoundBackEnd& CurrentSoundBackEnd();

// Installs a back end and returns the one it replaces; none restores the sound module's.
std::unique_ptr<SoundBackEnd> SetSoundBackEnd(std::unique_ptr<SoundBackEnd> backEnd);

// True when the system offers an audio output device.
bool HasAudioOutput();

// True when the bytes begin like a RIFF WAVE file, the only kind of sound file we play.
bool LooksLikeWave(const QString& path);

} // namespace platform
