// Sounds: the logic over a recording back end, and the real back end on a WAV of our own.
#include "library/core/clSound.h"
#include "platform/SoundEffect.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// Checks sound playback first over a back end that only records, then over the real one with a
// generated tone. SoundLogic installs FakeBackEnd before each of its tests, so loading through
// clSound or the free functions yields FakeVoice objects. These voices write to the one VoiceLog
// in the fixture, and fVoices keeps plain pointers through which a test can end a sound by hand.
// The final test uses no fixture, so it calls clSound::Cleanup itself.
struct VoiceLog {
    int made = 0;
    int plays = 0;
    int destroyed = 0;
    std::vector<float> volumes;
};

class FakeVoice : public platform::SoundVoice {
public:
    explicit FakeVoice(VoiceLog& log)
        : fLog(log)
    {
        ++fLog.made;
    }
    ~FakeVoice() override { ++fLog.destroyed; }
    void Play() override
    {
        ++fLog.plays;
        fPlaying = true;
    }
    void Stop() override { fPlaying = false; }
    bool IsPlaying() const override { return fPlaying; }
    void SetVolume(float volume) override { fLog.volumes.push_back(volume); }
    void SetLoops(bool) override { }
    void Finish() { fPlaying = false; }

private:
    VoiceLog& fLog;
    bool fPlaying = false;
};

// Files whose name starts with "missing" cannot be read.
class FakeBackEnd : public platform::SoundBackEnd {
public:
    explicit FakeBackEnd(VoiceLog& log, std::vector<FakeVoice*>& voices)
        : fLog(log)
        , fVoices(voices)
    {
    }
    std::unique_ptr<platform::SoundVoice> Load(const QString& path) override
    {
        if (path.startsWith("missing"))
            return nullptr;
        auto voice = std::make_unique<FakeVoice>(fLog);
        // Taken before ownership passes to the caller. The pointer dangles once the voice is
        // destroyed, so a test may use it only while the voice is still held.
        fVoices.push_back(voice.get());
        return voice;
    }

private:
    VoiceLog& fLog;
    std::vector<FakeVoice*>& fVoices;
};

class SoundLogic : public testing::Test {
protected:
    void SetUp() override { fOld = platform::SetSoundBackEnd(std::make_unique<FakeBackEnd>(fLog, fVoices)); }
    void TearDown() override
    {
        // PlaySoundFile can leave voices behind that refer to fLog, so they are dropped while the
        // fixture still exists and before its back end is replaced.
        clSound::Cleanup();
        platform::SetSoundBackEnd(std::move(fOld));
    }

    VoiceLog fLog;
    std::vector<FakeVoice*> fVoices;
    std::unique_ptr<platform::SoundBackEnd> fOld;
};

// A short mono 16-bit tone.
QString WriteWave(const QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const quint32 rate = 22050;
    // 5512 samples, a quarter of a second, make 11024 data bytes and a RIFF size of 11060.
    const quint32 samples = rate / 4;
    QDataStream out(&file);
    // WAV numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    // The sign flips every 25 samples, so one period is 50 samples and the tone is a 441 Hz square
    // wave.
    for (quint32 i = 0; i < samples; ++i)
        out << qint16((i / 25) % 2 ? 6000 : -6000);
    return path;
}

} // namespace

TEST_F(SoundLogic, LoadingAndUnreadableFiles)
{
    clSound sound;
    EXPECT_FALSE(sound.Load(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(sound.Load(QString()));
    EXPECT_FALSE(sound.Load("bad\xC3("));
    // True means only that the name was accepted; HasSound tells whether there is a voice behind
    // it.
    EXPECT_TRUE(sound.Load("missing.wav"));
    EXPECT_FALSE(sound.HasSound());
    sound.Play();
    EXPECT_FALSE(sound.IsPlaying());

    EXPECT_EQ(LoadSound(""), nullptr);
    EXPECT_EQ(LoadSound(static_cast<const char*>(nullptr)), nullptr);
    auto empty = LoadSound("missing.wav");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->HasSound());
    EXPECT_EQ(fLog.made, 0);
}

TEST_F(SoundLogic, VolumeBoundsAndNoRestart)
{
    auto sound = LoadSound("tile.wav");
    ASSERT_TRUE(sound && sound->HasSound());
    // Values outside 0 to 1 are dropped, not clamped: 1.5 and -0.1 leave no entry, so five calls
    // give three volumes. Both bounds count as inside.
    for (const double volume : { 1.5, -0.1, 0.0, 1.0, 0.25 })
        sound->SetVolume(volume);
    EXPECT_EQ(fLog.volumes, (std::vector<float> { 0.0f, 1.0f, 0.25f }));

    sound->Play();
    sound->Play();
    EXPECT_EQ(fLog.plays, 1);
    EXPECT_TRUE(sound->IsPlaying());
    sound->Stop();
    sound->Play();
    EXPECT_EQ(fLog.plays, 2);
}

TEST_F(SoundLogic, CopiesPlayIndependently)
{
    EXPECT_EQ(LoadSounds("tile.wav", 0), nullptr);
    EXPECT_EQ(LoadSounds("", 3), nullptr);
    auto sounds = LoadSounds("tile.wav", 3);
    ASSERT_NE(sounds, nullptr);
    for (u32 i = 0; i < 3; ++i)
        sounds[i].Play();
    EXPECT_EQ(fLog.made, 3);
    EXPECT_EQ(fLog.plays, 3);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_TRUE(sounds[i].IsPlaying());
}

TEST_F(SoundLogic, FireAndForgetPlaysOverlapAndGoWhenDone)
{
    PlaySoundFile("win.wav", 0.5);
    // 2.0 is out of range: the sound still plays, but no volume is set, so the log holds only 0.5.
    PlaySoundFile("win.wav", 2.0);
    ASSERT_EQ(fVoices.size(), 2u);
    // The second play does not cut off the first.
    EXPECT_TRUE(fVoices[0]->IsPlaying());
    EXPECT_TRUE(fVoices[1]->IsPlaying());
    EXPECT_EQ(fLog.volumes, (std::vector<float> { 0.5f }));
    EXPECT_EQ(fLog.destroyed, 0);

    fVoices[0]->Finish();
    // Finished voices are let go at the next PlaySoundFile call, so this one destroys the first
    // voice while the second stays. fVoices[0] must not be used afterwards.
    PlaySoundFile("win.wav", 1.0);
    EXPECT_EQ(fLog.destroyed, 1);
    PlaySoundFile("", 1.0);
    PlaySoundFile(static_cast<const char*>(nullptr), 1.0);
    EXPECT_EQ(fLog.made, 3);
}

TEST(SoundEffect, PlaysWaveWithoutBlocking)
{
    QTemporaryDir dir;
    const QString path = WriteWave(dir, "tone.wav");
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(platform::LooksLikeWave(path));
    EXPECT_FALSE(platform::LooksLikeWave(dir.filePath("none.wav")));

    QElapsedTimer timer;
    timer.start();
    auto first = LoadSound(path);
    auto second = LoadSound(path);
    ASSERT_TRUE(first && first->HasSound());
    first->Play();
    second->Play();
    PlaySoundFile(path, 0.5);
    EXPECT_LT(timer.elapsed(), 1000);

    if (!platform::HasAudioOutput()) {
        clSound::Cleanup();
        GTEST_SKIP() << "no audio device: only checked that nothing blocks";
    }
    // With a device both copies sound at once.
    QElapsedTimer wait;
    // One timer serves both loops, which pump Qt events in slices of up to 20 ms: starting gets 2
    // seconds, and 5 seconds from the same moment is the limit for both tones to end.
    wait.start();
    while (wait.elapsed() < 2000 && !(first->IsPlaying() && second->IsPlaying()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // The quarter-second tone plays through to its end on the device.
    while (wait.elapsed() < 5000 && (first->IsPlaying() || second->IsPlaying()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    clSound::Cleanup();
}
