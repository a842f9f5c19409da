/*
 * Plays the game's event sounds, each through a ring of voices so that quick repeats fall on
 * different ones. Initialize starts the sound library, takes each path from the default table or
 * the stored preference, loads the voices and installs the animated tile callback. SetSoundFile
 * and ClearSound later change voices and preference together. The events share one rotation
 * routine, which asks the sounds switch each time; the startup sound alone has no voices and is
 * played straight from its file.
 */
#include "framework/clAudio.h"

#include "framework/clSprite.h"
#include "library/core/clFormat.h"
#include "library/core/clPrefKey.h"

#include <cstring>

clAudio gAudio;

namespace {

constexpr const char* kSoundsKey = "Sounds";
constexpr u32 kPathLength = 1024;

struct Event {
    const char* key;
    const char* file;
    u32 voices;
};

// The row order is shared with EventVoices and kTileIndex: a row moved here alone would load one
// event's file into another's voices.
const Event kEvents[clAudio::kSoundCount] = {
    { "startup", "vozk.wav", 0 },
    { "error", "sounds/error.wav", 4 },
    { "warning", "sounds/warning.wav", 4 },
    { "shuffle", "sounds/shuffle.wav", 1 },
    { "tile", "sounds/tile.wav", 8 },
    { "block", "sounds/block.wav", 8 },
    { "select", "sounds/select.wav", 8 },
    { "remove", "sounds/remove.wav", 8 },
    { "replace", "sounds/replace.wav", 8 },
    { "victory", "sounds/victory.wav", 1 },
    { "complete", "sounds/complete.wav", 1 },
    { "loss", "sounds/loss.wav", 1 },
    { "stuck", "sounds/stuck.wav", 1 },
};
constexpr u32 kTileIndex = 4;
constexpr u32 kAnimatedTileVoices = 16;

std::function<bool()>& SoundsSwitch()
{
    // Built on first use, so the switch can be installed even while other globals are still being
    // constructed.
    static std::function<bool()> isOn;
    return isOn;
}

} // namespace

clAudio::~clAudio()
{
    // The installed callback captures this player, so it is taken out before the player goes.
    if (initialized) {
        SetAnimatedTileSound(nullptr);
        clSound::Cleanup();
    }
}

void clAudio::SetSoundsSwitch(std::function<bool()> isOn)
{
    SoundsSwitch() = std::move(isOn);
}

bool clAudio::SoundsOn()
{
    const auto& isOn = SoundsSwitch();
    return !isOn || isOn();
}

const char* clAudio::DefaultSoundFile(u32 index)
{
    return index < kSoundCount ? kEvents[index].file : nullptr;
}

void clAudio::Load(Voices& voices, const char* path, u32 count)
{
    // A null or empty path, or a failed load, leaves a count of 0, which Play takes as silence.
    voices.sounds = path && *path ? LoadSounds(path, count) : nullptr;
    voices.count = voices.sounds ? count : 0;
    voices.next = 0;
}

void clAudio::Play(Voices& voices)
{
    // This also keeps a zero count from the modulo below. With 8 voices, next runs from 0 to 7 and
    // then returns to 0.
    if (!voices.sounds || voices.count == 0)
        return;
    if (SoundsOn())
        voices.sounds[voices.next].Play();
    // The rotation goes on while the sounds are off.
    voices.next = (voices.next + 1) % voices.count;
}

bool clAudio::Initialize()
{
    if (initialized)
        clSound::Cleanup();
    if (!clSound::Startup())
        return false;
    char paths[kSoundCount][kPathLength];
    for (u32 i = 0; i < kSoundCount; ++i)
        FormatString(paths[i], kPathLength, "%s", kEvents[i].file);
    // The defaults are already in place, so a missing value keeps its default, while a stored
    // empty one replaces it and silences the event.
    clPrefKey key;
    if (key.OpenKey(kSoundsKey) && key.IsOpen()) {
        for (u32 i = 0; i < kSoundCount; ++i)
            key.GetString(kEvents[i].key, paths[i], kPathLength);
    }
    key.Close();
    // Starts at 1 because EventVoices gives null for index 0, which must not be dereferenced.
    for (u32 i = 1; i < kSoundCount; ++i)
        Load(*EventVoices(i), paths[i], kEvents[i].voices);
    Load(animatedTile, paths[kTileIndex], kAnimatedTileVoices);
    // The ends of moves and flips sound through these voices from now on.
    SetAnimatedTileSound([this] { PlayTileAnimated(); });
    initialized = true;
    if (SoundsOn() && paths[0][0])
        PlaySoundFile(paths[0], 1.0);
    return true;
}

clAudio::Voices* clAudio::EventVoices(u32 index)
{
    Voices* const all[kSoundCount] = { nullptr, &error, &warning, &shuffle, &tile, &block, &select, &remove,
        &replace, &victory, &complete, &loss, &stuck };
    return index < kSoundCount ? all[index] : nullptr;
}

void clAudio::StoreSoundFile(u32 index, const char* value)
{
    clPrefKey key;
    if (key.CreateKey(kSoundsKey))
        key.SetString(kEvents[index].key, value);
    key.Close();
}

void clAudio::SetSoundFile(u32 index, const char* path)
{
    if (index >= kSoundCount || !path)
        return;
    // Index 0 has no voices: its new path is only stored, and is heard at the next Initialize.
    if (Voices* voices = EventVoices(index)) {
        Load(*voices, path, kEvents[index].voices);
        if (index == kTileIndex)
            Load(animatedTile, path, kAnimatedTileVoices);
    }
    StoreSoundFile(index, path);
}

void clAudio::ClearSound(u32 index)
{
    if (index >= kSoundCount)
        return;
    if (Voices* voices = EventVoices(index)) {
        voices->sounds.reset();
        voices->count = 0;
        if (index == kTileIndex) {
            animatedTile.sounds.reset();
            animatedTile.count = 0;
        }
    }
    // The empty value is the mark for off: GetSoundFile reports it as false and Initialize loads
    // nothing for it.
    StoreSoundFile(index, "");
}

bool clAudio::GetSoundFile(u32 index, char* buffer, u32 size) const
{
    if (index >= kSoundCount || !buffer || size < 2)
        return false;
    // A reader leaves a missing value's variable as it was: the mark tells missing from empty.
    char value[kPathLength] = "\x01";
    clPrefKey key;
    if (key.OpenKey(kSoundsKey) && key.IsOpen())
        key.GetString(kEvents[index].key, value, sizeof value);
    key.Close();
    const bool missing = value[0] == '\x01';
    const bool off = value[0] == 0;
    // A missing value gives the default file and true, an empty one the default file and false,
    // and a stored path itself and true.
    FormatString(buffer, size, "%s", missing || off ? kEvents[index].file : value);
    return !off;
}

void clAudio::PlayError()
{
    Play(error);
}
void clAudio::PlayWarning()
{
    Play(warning);
}
void clAudio::PlayShuffle()
{
    Play(shuffle);
}
void clAudio::PlayTile()
{
    Play(tile);
}
void clAudio::PlayBlock()
{
    Play(block);
}
void clAudio::PlaySelect()
{
    Play(select);
}
void clAudio::PlayRemove()
{
    Play(remove);
}
void clAudio::PlayReplace()
{
    Play(replace);
}
void clAudio::PlayVictory()
{
    Play(victory);
}
void clAudio::PlayComplete()
{
    Play(complete);
}
void clAudio::PlayLoss()
{
    Play(loss);
}
void clAudio::PlayStuck()
{
    Play(stuck);
}

void clAudio::PlayTileAnimated()
{
    // A skipped sound leaves the rotation where it was, since next moves only inside Play.
    std::unique_lock<std::mutex> guard(lock, std::try_to_lock);
    if (!guard.owns_lock())
        return;
    Play(animatedTile);
}
