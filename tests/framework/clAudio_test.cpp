// Game sounds: which file each event plays, the voices, the switch and the "Sounds" overrides,
// through a recording sound back end; and the shipped WAV files.
#include "framework/clAudio.h"

#include "framework/clSprite.h"
#include "library/core/clImage.h"
#include "platform/Animation.h"

#include "library/core/clFolder.h"
#include "library/core/clPrefKey.h"
#include "platform/Preferences.h"
#include "platform/Folders.h"
#include "platform/SoundEffect.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Play {
    std::string path;
    int voice;
    bool operator==(const Play&) const = default;
};

struct Log {
    std::vector<std::string> loads;
    std::vector<Play> plays;
};

class RecordingVoice : public platform::SoundVoice {
public:
    RecordingVoice(Log& log, std::string path, int voice)
        : log(log)
        , path(std::move(path))
        , voice(voice)
    {
    }
    // Every voice finishes at once, so that a voice can be played again.
    void Play() override { log.plays.push_back({ path, voice }); }
    void Stop() override { }
    bool IsPlaying() const override { return false; }
    void SetVolume(float) override { }
    void SetLoops(bool) override { }

private:
    Log& log;
    std::string path;
    int voice;
};

// Paths starting with "missing" cannot be read; voices are numbered per path in load order.
class RecordingBackEnd : public platform::SoundBackEnd {
public:
    explicit RecordingBackEnd(Log& log)
        : log(log)
    {
    }
    std::unique_ptr<platform::SoundVoice> Load(const QString& qpath) override
    {
        const std::string path = qpath.toStdString();
        log.loads.push_back(path);
        if (path.rfind("missing", 0) == 0)
            return nullptr;
        int voice = 0;
        for (const std::string& loaded : log.loads)
            voice += loaded == path;
        return std::make_unique<RecordingVoice>(log, path, voice - 1);
    }

private:
    Log& log;
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old = platform::SetSoundBackEnd(std::make_unique<RecordingBackEnd>(log));
        clAudio::SetSoundsSwitch([this] { return soundsOn; });
        clPrefKey key;
        key.OpenKey("");
        key.DeleteValue("Sounds");
        key.Close();
    }
    void TearDown() override
    {
        clAudio::SetSoundsSwitch(nullptr);
        clSound::Cleanup();
        platform::SetSoundBackEnd(std::move(old));
    }
    static void Store(const char* name, const char* value)
    {
        clPrefKey key;
        ASSERT_TRUE(key.CreateKey("Sounds"));
        key.SetString(name, value);
        key.Close();
    }
    std::vector<Play> PlaysOf(const std::string& path) const
    {
        std::vector<Play> found;
        for (const Play& play : log.plays)
            if (play.path == path)
                found.push_back(play);
        return found;
    }

    Log log;
    bool soundsOn = true;
    std::unique_ptr<platform::SoundBackEnd> old;
};

TEST_F(AudioTest, EachEventPlaysItsDefaultFileInRotation)
{
    clAudio audio;
    ASSERT_TRUE(audio.Initialize());
    ASSERT_EQ(PlaysOf("vozk.wav").size(), 1u);
    log.plays.clear();

    for (int i = 0; i < 5; ++i)
        audio.PlayError();
    const std::vector<Play> errors = { { "sounds/error.wav", 0 }, { "sounds/error.wav", 1 },
        { "sounds/error.wav", 2 }, { "sounds/error.wav", 3 }, { "sounds/error.wav", 0 } };
    EXPECT_EQ(log.plays, errors);

    struct Case {
        void (clAudio::*play)();
        const char* file;
    };
    const Case cases[] = { { &clAudio::PlayWarning, "sounds/warning.wav" },
        { &clAudio::PlayShuffle, "sounds/shuffle.wav" }, { &clAudio::PlayTile, "sounds/tile.wav" },
        { &clAudio::PlayBlock, "sounds/block.wav" }, { &clAudio::PlaySelect, "sounds/select.wav" },
        { &clAudio::PlayRemove, "sounds/remove.wav" }, { &clAudio::PlayReplace, "sounds/replace.wav" },
        { &clAudio::PlayVictory, "sounds/victory.wav" }, { &clAudio::PlayComplete, "sounds/complete.wav" },
        { &clAudio::PlayLoss, "sounds/loss.wav" }, { &clAudio::PlayStuck, "sounds/stuck.wav" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log.plays.clear();
        (audio.*c.play)();
        ASSERT_EQ(log.plays.size(), 1u);
        EXPECT_EQ(log.plays[0].path, c.file);
    }

    // The animated tile sound has its own 16 voices, loaded after the 8 plain ones.
    log.plays.clear();
    audio.PlayTileAnimated();
    ASSERT_EQ(log.plays.size(), 1u);
    EXPECT_EQ(log.plays[0], (Play { "sounds/tile.wav", 8 }));
}

TEST_F(AudioTest, TheSwitchSilencesEverythingButTheRotationGoesOn)
{
    soundsOn = false;
    clAudio audio;
    ASSERT_TRUE(audio.Initialize());
    audio.PlayError();
    audio.PlayTile();
    audio.PlayTileAnimated();
    EXPECT_TRUE(log.plays.empty());
    soundsOn = true;
    audio.PlayError();
    ASSERT_EQ(log.plays.size(), 1u);
    EXPECT_EQ(log.plays[0].voice, 1);
}

TEST_F(AudioTest, OverridesReplaceOrSilenceEvents)
{
    Store("tile", "");
    Store("error", "missing.wav");
    Store("select", "mine.wav");
    Store("startup", "");
    clAudio audio;
    ASSERT_TRUE(audio.Initialize());
    audio.PlayTile();
    audio.PlayTileAnimated();
    audio.PlayError();
    audio.PlaySelect();
    ASSERT_EQ(log.plays.size(), 1u);
    EXPECT_EQ(log.plays[0].path, "mine.wav");

    char buffer[64];
    EXPECT_FALSE(audio.GetSoundFile(4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "sounds/tile.wav");
    EXPECT_TRUE(audio.GetSoundFile(6, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "mine.wav");
    EXPECT_TRUE(audio.GetSoundFile(5, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "sounds/block.wav");
    EXPECT_FALSE(audio.GetSoundFile(13, buffer, sizeof buffer));
    EXPECT_FALSE(audio.GetSoundFile(1, buffer, 1));
    EXPECT_EQ(clAudio::DefaultSoundFile(13), nullptr);
    EXPECT_STREQ(clAudio::DefaultSoundFile(0), "vozk.wav");

    // Setting a file loads both tile sets and stores it; clearing silences and stores "".
    log.plays.clear();
    audio.SetSoundFile(4, "knock.wav");
    audio.PlayTile();
    audio.PlayTileAnimated();
    ASSERT_EQ(log.plays.size(), 2u);
    EXPECT_EQ(log.plays[1], (Play { "knock.wav", 8 }));
    EXPECT_TRUE(audio.GetSoundFile(4, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "knock.wav");

    audio.ClearSound(6);
    log.plays.clear();
    audio.PlaySelect();
    EXPECT_TRUE(log.plays.empty());
    EXPECT_FALSE(audio.GetSoundFile(6, buffer, sizeof buffer));

    // Index 0 only stores.
    const size_t loads = log.loads.size();
    audio.SetSoundFile(0, "hello.wav");
    EXPECT_EQ(log.loads.size(), loads);
    EXPECT_TRUE(audio.GetSoundFile(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "hello.wav");
    audio.ClearSound(0);
    EXPECT_FALSE(audio.GetSoundFile(0, buffer, sizeof buffer));
}

// "Play this sound" unticked stores an empty file name, which stays silent after the program
// reads its preferences file again.
TEST_F(AudioTest, ASoundTurnedOffStaysOffAfterTheFileIsReadAgain)
{
    {
        clAudio audio;
        ASSERT_TRUE(audio.Initialize());
        audio.ClearSound(4);
    }
    platform::PreferencesDomain::Application().Reload();
    clAudio audio;
    ASSERT_TRUE(audio.Initialize());
    char buffer[64];
    EXPECT_FALSE(audio.GetSoundFile(4, buffer, sizeof buffer));
    log.plays.clear();
    audio.PlayTile();
    EXPECT_TRUE(log.plays.empty());
}

// Starting the sounds connects the end of every sprite move to the animated tile voices; no game
// has to remember it.
TEST_F(AudioTest, FinishedMovesSoundThroughTheAnimatedTileVoices)
{
    platform::ManualClockScope manual(10);
    platform::DeliverAnimationCallbacks();
    clImage image;
    image.CreateImage(8, 8);
    const auto finishAMove = [&] {
        clSprite sprite;
        sprite.SetImage(&image);
        sprite.MoveFrom(0, 0, 0, 50, 0, 0, 0.2);
        manual.Clock().Advance(1);
        platform::DeliverAnimationCallbacks();
        RemoveAllSprites();
    };
    {
        clAudio audio;
        ASSERT_TRUE(audio.Initialize());
        log.plays.clear();
        finishAMove();
        EXPECT_EQ(log.plays, (std::vector<Play> { { "sounds/tile.wav", 8 } }));
    }
    // The player that went takes its sound with it.
    log.plays.clear();
    finishAMove();
    EXPECT_TRUE(log.plays.empty());
}

// The shipped sounds are PCM WAV files of 0.05 to 3 seconds whose peak stays below full scale.
// The program's sound player is a static object whose destructor lets the playing sounds go at
// exit: what it reaches then must still stand, although it was first used after the player was
// built. A process that ends through exit() with the player in use (as the toolkit ends it when
// the display goes) ends without a fault.
TEST_F(AudioTest, TheStaticPlayerInUseEndsCleanlyAtExit)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const bool initialized = gAudio.Initialize(); // plays the startup sound
        PlaySoundFile("sounds/tile.wav", 1.0);
        std::exit(initialized ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(AudioShipped, TheThirteenFilesArePlayablePcm)
{
    clFolder folder;
    ASSERT_TRUE(folder.Initialize(platform::ResourcesFolder().toUtf8().constData()));
    for (u32 i = 0; i < clAudio::kSoundCount; ++i) {
        const char* name = clAudio::DefaultSoundFile(i);
        SCOPED_TRACE(name);
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        ASSERT_GT(bytes.size(), 44);
        const auto u16at = [&](int at) { return u32(u8(bytes[at])) | u32(u8(bytes[at + 1])) << 8; };
        const auto u32at = [&](int at) { return u16at(at) | u16at(at + 2) << 16; };
        EXPECT_EQ(bytes.left(4), "RIFF");
        EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
        EXPECT_EQ(u16at(20), 1u); // PCM
        EXPECT_EQ(u16at(34), 16u);
        EXPECT_EQ(bytes.mid(36, 4), "data");
        const u32 dataBytes = u32at(40);
        ASSERT_EQ(u32(bytes.size()), 44 + dataBytes);
        const double seconds = double(dataBytes) / u32at(28);
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 3.0);
        int peak = 0;
        for (u32 at = 44; at + 1 < u32(bytes.size()); at += 2)
            peak = std::max(peak, std::abs(int(i16(u16at(int(at))))));
        EXPECT_LT(peak, 32767);
        EXPECT_GT(peak, 8000);
        EXPECT_TRUE(platform::LooksLikeWave(QString::fromLatin1(name)));
    }
}

} // namespace
