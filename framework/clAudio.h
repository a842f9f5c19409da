// The game sounds: thirteen events, each played from its default file or the player's choice in
// the "Sounds" group, with several voices for the sounds that come in quick succession.
#pragma once

#include "library/core/clSound.h"
#include "library/core/clTypes.h"

#include <functional>
#include <memory>
#include <mutex>

class clAudio {
public:
    static constexpr u32 kSoundCount = 13;

    clAudio() = default;
    ~clAudio();
    clAudio(const clAudio&) = delete;
    clAudio& operator=(const clAudio&) = delete;

    // False only when the sound start-up fails; a file that does not load leaves its event
    // silent. Installs PlayTileAnimated as the sound of finished sprite moves and flips (until
    // this player goes).
    bool Initialize();

    void PlayError();
    void PlayWarning();
    void PlayShuffle();
    void PlayTile();
    // From the ends of animations: skips, never waits, when another one is being started.
    void PlayTileAnimated();
    void PlayBlock();
    void PlaySelect();
    void PlayRemove();
    void PlayReplace();
    void PlayVictory();
    void PlayComplete();
    void PlayLoss();
    void PlayStuck();

    void SetSoundFile(u32 index, const char* path);
    void ClearSound(u32 index);
    // False when the event is switched off (the buffer then shows the default file), for an
    // index above 12, a null buffer or a size below 2.
    bool GetSoundFile(u32 index, char* buffer, u32 size) const;
    static const char* DefaultSoundFile(u32 index);

    // The "sounds" setting lives in the shell's settings, which install it here; on without one.
    static void SetSoundsSwitch(std::function<bool()> isOn);

private:
    struct Voices {
        std::unique_ptr<clSound[]> sounds;
        u32 count = 0;
        u32 next = 0;
    };

    static bool SoundsOn();
    static void Play(Voices& voices);
    static void Load(Voices& voices, const char* path, u32 count);
    // The voices of an event; index 4 has a second set, the animated tile voices.
    Voices* EventVoices(u32 index);
    void StoreSoundFile(u32 index, const char* value);

    bool initialized = false;
    Voices error;
    Voices warning;
    Voices shuffle;
    Voices tile;
    Voices animatedTile;
    Voices block;
    Voices select;
    Voices remove;
    Voices replace;
    Voices victory;
    Voices complete;
    Voices loss;
    Voices stuck;
    std::mutex lock;
};

extern clAudio gAudio;
