// One loaded sound, copies of one sound that may overlap, and fire-and-forget plays.
#pragma once

#include "library/core/clTypes.h"

#include <QString>

#include <memory>

namespace platform {
class SoundVoice;
}

class clSound {
public:
    clSound();
    ~clSound();
    clSound(const clSound&) = delete;
    clSound& operator=(const clSound&) = delete;

    // False only for a null path or text that is not UTF-8; a file that cannot be read
    // still gives true and leaves no sound.
    bool Load(const QString& path);
    bool Load(const char* path);

    // A playing sound is not restarted.
    void Play();
    void Stop();
    // Applied only within 0.0 .. 1.0.
    void SetVolume(double volume);
    void SetLoops(bool loops);
    bool IsPlaying() const;
    bool HasSound() const { return fSound != nullptr; }

    static bool Startup() { return true; }
    // Lets the fire-and-forget sounds go.
    static void Cleanup();

private:
    std::unique_ptr<platform::SoundVoice> fSound;
};

// None for a null or empty path; a sound without sound for a file that cannot be read.
std::unique_ptr<clSound> LoadSound(const QString& path);
std::unique_ptr<clSound> LoadSound(const char* path);
// count sounds from the same file, so that up to count plays can run at once; none for a null
// or empty path or a count of 0.
std::unique_ptr<clSound[]> LoadSounds(const QString& path, u32 count);
std::unique_ptr<clSound[]> LoadSounds(const char* path, u32 count);

// Plays the file once; sounds started earlier play on to their end.
void PlaySoundFile(const QString& path, double volume);
void PlaySoundFile(const char* path, double volume);
