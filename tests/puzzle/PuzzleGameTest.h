// The set-up of the puzzle game tests: a data folder and player, a display of plain 40 x 50 tiles
// without a window, a sound back end that records every sound played, and a hub that records the
// stuck sheets.
#pragma once

#include "support/FakeShell.h"
#include "games/puzzle/clPuzzle.h"

#include "framework/clAudio.h"
#include "framework/clDisplay.h"
#include "framework/clSavedGame.h"
#include "framework/clSprite.h"
#include "framework/clTilePiece.h"
#include "framework/clTileView.h"
#include "library/core/clDataFile.h"
#include "library/core/clDataFolder.h"
#include "library/core/clImage.h"
#include "library/core/clSound.h"
#include "platform/Animation.h"
#include "platform/SoundEffect.h"
#include "shell/clRecordHooks.h"
#include "shell/clSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace puzzletest {

// Every sound played, by file.
class RecordingVoice : public platform::SoundVoice {
public:
    // The log is held by reference and belongs to the test, so it must outlive the voice.
    RecordingVoice(std::vector<std::string>& log, std::string path)
        : log(log)
        , path(std::move(path))
    {
    }
    // Logged at play time, not at load time, so a sound that is loaded but never played leaves no
    // trace.
    void Play() override { log.push_back(path); }
    void Stop() override { }
    bool IsPlaying() const override { return false; }
    void SetVolume(float) override { }
    void SetLoops(bool) override { }

private:
    std::vector<std::string>& log;
    std::string path;
};

class RecordingBackEnd : public platform::SoundBackEnd {
public:
    explicit RecordingBackEnd(std::vector<std::string>& log)
        : log(log)
    {
    }
    // Gives a voice for whatever path is asked, without opening the file, so a missing sound file
    // makes no difference.
    std::unique_ptr<platform::SoundVoice> Load(const QString& path) override
    {
        return std::make_unique<RecordingVoice>(log, path.toStdString());
    }

private:
    std::vector<std::string>& log;
};

// Replaces the global sound, display, shell and hub services before each test and takes them down
// again after it, so a game runs without a window or a player at the screen.
class PuzzleGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataFolder("Tilvora");
        // The player's name comes before CreateFolders, which makes the folders for that name.
        std::snprintf(gSettings.player, sizeof gSettings.player, "Tester");
        clDataFile::CreateFolders(gSettings.player);
        InstallRecordSettings();
        SetSavedGamePlayerSource([]() -> const char* { return gSettings.player; });
        gSettings.climbMode = false;
        gSettings.prompt = false;
        gSettings.autoSave = true;
        gSettings.animation = false;
        gSettings.dealAnimation = false;
        // With the hub's random seed of 77 below, this fixed number keeps the numbers a game
        // starts from the same in each run.
        gSettings.gameNumber = 1234;

        // Installed before gAudio starts, so that what it loads comes from the recording back end.
        // The former back end is kept for TearDown.
        oldSound = platform::SetSoundBackEnd(std::make_unique<RecordingBackEnd>(sounds));
        clAudio::SetSoundsSwitch([] { return true; });
        ASSERT_TRUE(gAudio.Initialize());

        // One tile's 40 x 50 plus the 4 and 4 given with that size in the hooks below.
        picture.CreateImage(44, 54);
        picture.Fill(0xFF3060A0);
        clDisplayHooks hooks;
        hooks.settings = [] { return clDisplaySettings(); };
        hooks.currentEntry = [](std::vector<clTileChunkSize>* out) {
            *out = { { 40, 50, 4, 4 } };
            return true;
        };
        // Reports success without loading anything, because loadedTiles supplies the metrics and
        // the picture.
        hooks.loadTiles = [](const char*, u32, u32, u32, bool) { return true; };
        hooks.loadedTiles = [this] { return clTileMetrics { 40, 50, 4, 4, &picture }; };
        // pictureOf is looked up at each call, so a test may set it after SetUp has run.
        hooks.tilePicture
            = [this](clTilePicture kind, u32 face) { return pictureOf ? pictureOf(kind, face) : &picture; };
        hooks.symbolPicture = [this](u32) { return &picture; };
        hooks.windowContentSize = [](i32* w, i32* h) {
            *w = 1000;
            *h = 800;
            return true;
        };
        // The hooks go in before Initialize, so the display has its answers from the start.
        gDisplay.SetHooks(hooks);
        gDisplay.Initialize();
        gDisplay.SetExplicitTileSize(40, 50);
        gDisplay.SetBoardSize(18, 11, 4, 0);
        gDisplay.SetFieldSize(1000, 800);

        shell = tilvora::test::InstallBareFakeShell();
        clPuzzleHub hub;
        hub.randomSeed = [] { return 77u; };
        // Notes whether a shuffle was on offer and reports the sheet as handled, so no test waits
        // for an answer.
        shell->stuckSheet = [this](bool allowShuffle, const char*) {
            stuckSheets.push_back(allowShuffle);
            return clPuzzleHub::kHandled;
        };
        shell->endDialog = [](clDealGame&, const char*, u32*) { return clPuzzleHub::kClosed; };
        SetPuzzleHub(hub);
    }
    // Needs the player set in SetUp, because the file is looked up under that name. Lets a test
    // begin without an earlier autosave.
    static void DeleteAutosave(const char* key)
    {
        clDataFile::Delete((std::string(key) + ".vozk").c_str(), gSettings.player);
    }
    void TearDown() override
    {
        SetPuzzleHub({});
        shell.reset();
        SetShellServices(nullptr);
        RemoveAllSprites();
        // The hooks hold this fixture and its picture, so they must be gone before the fixture is.
        gDisplay.SetHooks({});
        clAudio::SetSoundsSwitch(nullptr);
        // Sounds are cleaned up while the recording back end and its log still exist. Only then
        // does the former back end return.
        clSound::Cleanup();
        platform::SetSoundBackEnd(std::move(oldSound));
        SetSavedGamePlayerSource(nullptr);
    }

    // Matches any part of the path, so "tap" would also find "tapestry.wav". Give enough of the
    // file name to be unambiguous.
    bool Played(const char* file) const
    {
        for (const std::string& path : sounds) {
            if (path.find(file) != std::string::npos)
                return true;
        }
        return false;
    }

    std::shared_ptr<tilvora::test::FakeShell> shell;
    std::vector<std::string> sounds;
    // One entry for each stuck sheet, in order: true where a shuffle was allowed.
    std::vector<bool> stuckSheets;
    std::unique_ptr<platform::SoundBackEnd> oldSound;
    clImage picture;
    // A test that tells the pictures apart sets this; else every picture is the one above.
    std::function<clImage*(clTilePicture kind, u32 face)> pictureOf;
};

// The picture the tile view composes for the tile's face, back, tint and mark: the one its sprite
// must show.
inline QImage ComposedPicture(clTileView& view, const clTilePiece& tile)
{
    // A scratch piece takes over only what decides the picture, so composing leaves the real tile
    // and its sprite untouched.
    clTilePiece scratch;
    scratch.present = scratch.shown = true;
    scratch.face = tile.face;
    scratch.faceDown = tile.faceDown;
    scratch.highlight = tile.highlight;
    scratch.inverted = tile.inverted;
    // ComposeTile also gives a place and a level, which the comparison has no use for.
    i32 x = 0, y = 0, level = 0;
    clImage* image = view.ComposeTile(scratch, &x, &y, &level);
    // A deep copy, so the result does not hang on what the view does with its image next. It is a
    // null image when nothing was composed.
    return image && image->GetCGImage() ? image->GetCGImage()->copy() : QImage();
}

// Every present tile of the records shows the picture composed for it.
inline void ExpectComposedPictures(clTileView& view, const clTilePiece* tiles, u32 count)
{
    for (u32 id = 0; id < count; ++id) {
        const clTilePiece& tile = tiles[id];
        if (!tile.present)
            continue;
        // Stops at the first tile without a layer, since the next line reads through it.
        ASSERT_TRUE(tile.sprite.layer) << id;
        EXPECT_TRUE(tile.sprite.layer->Contents() == ComposedPicture(view, tile)) << id;
    }
}

} // namespace puzzletest
