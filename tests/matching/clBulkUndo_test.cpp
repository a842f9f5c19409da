// The multiple-undo window on its real window resource, answered through the modal responder
// queue: which pairs it lists, how the strip opens, and how a pair is chosen.
#include "matching/BoardTestSupport.h"

#include "framework/clMoveList.h"
#include "games/matching/clBulkUndo.h"
#include "platform/Folders.h"
#include "platform/ModalSession.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSlider>
#include <gtest/gtest.h>

using namespace tilvora::test;

namespace {

// ASSERT_NE leaves only this helper, so the caller goes on after a missing button. click() emits
// its signals before it returns and does nothing on a disabled button.
void Click(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// Gives each test a row of 60 tiles and an empty history. That is enough for 30 pairs, the longest
// history played below; a 31st pair would name positions the board does not have.
class BulkUndoTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        QDir::setCurrent(platform::ResourcesFolder());
        std::vector<clLayoutPosition> row;
        for (int i = 0; i < 60; ++i)
            row.push_back({ double(i), 0, 0 });
        board = MakeBoard(row);
        std::vector<u32> faces;
        // Faces follow the positions, so the two tiles of a played pair differ and a test can tell
        // which of them the list shows. Nothing here needs the pairs to match.
        for (u32 i = 0; i < 60; ++i)
            faces.push_back(i % kFaceCount);
        SetFaces(*board, faces);
    }
    void TearDown() override
    {
        // A responder that no window used up would answer the next test's window, through
        // references to locals that are gone.
        platform::ClearModalResponders();
        QDir::setCurrent(fSaved);
    }
    // n pairs (2k, 2k + 1), a shuffle marker after the first.
    void Play(u32 n)
    {
        // On an empty history the marker takes step 1, so pair 0 is step 0 and a later pair k is
        // step k + 1. Play(4) makes five steps.
        for (u32 k = 0; k < n; ++k) {
            moves.PushPair(2 * k, 2 * k + 1);
            if (k == 0)
                moves.PushMarker();
        }
    }

    QString fSaved;
    std::unique_ptr<clLayout> board;
    clMoveList moves;
};

TEST_F(BulkUndoTest, ListsThePairsBeforeTheCursor)
{
    clBulkUndo dialog;
    EXPECT_FALSE(dialog.LoadMoves(&moves, board.get()));
    Play(4);
    // Takes the cursor from 5 to 4, which leaves the pair at step 4 to the redo tail.
    moves.Undo();
    ASSERT_TRUE(dialog.LoadMoves(&moves, board.get()));
    EXPECT_EQ(moves.cursor, 4u) << "the history is only read";
    EXPECT_EQ(dialog.count, 3u) << "the marker and the redo tail are not pairs to undo";
    EXPECT_EQ(
        std::vector<u32>(dialog.faces.begin(), dialog.faces.begin() + 3), (std::vector<u32> { 0, 2, 4 }));
    // These are steps of the history, not numbers of pairs: step 1 is the marker, hence the jump
    // from 0 to 2.
    EXPECT_EQ(std::vector<u32>(dialog.undoIndices.begin(), dialog.undoIndices.begin() + 3),
        (std::vector<u32> { 0, 2, 3 }));
    EXPECT_EQ(dialog.selected, 2u);
    EXPECT_EQ(dialog.GetUndoIndex(), 3u);

    // Shuffles just before the cursor, a pair after it: the pair is still the redo tail's.
    moves.Empty();
    moves.PushPair(0, 1);
    moves.PushMarker();
    moves.PushMarker();
    moves.PushPair(2, 3);
    moves.Undo();
    ASSERT_TRUE(dialog.LoadMoves(&moves, board.get()));
    EXPECT_EQ(dialog.count, 1u);
}

// However many pairs there are, the strip shows every one that fits, starting at the oldest, and
// Return undoes only the newest pair.
TEST_F(BulkUndoTest, OpensOnEveryPairThatFitsWithTheNewestSelected)
{
    struct Case {
        u32 pairs;
        u32 first;
        bool sliderOn;
        int sliderMax;
    };
    // Six pairs fit. Up to there first is 0 and the slider is off; beyond it first and the
    // slider's maximum are both pairs - 6, so 7 pairs give 1 and 30 give 24.
    const Case cases[] = { { 1, 0, false, 1 }, { 4, 0, false, 1 }, { 6, 0, false, 1 }, { 7, 1, true, 1 },
        { 30, 24, true, 24 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairs << " pairs");
        moves.Empty();
        Play(c.pairs);
        clBulkUndo dialog;
        ASSERT_TRUE(dialog.LoadMoves(&moves, board.get()));
        bool seen = false;
        platform::PushModalResponder([&](QWidget* window) {
            auto* slider = window->findChild<QSlider*>(QStringLiteral("slider"));
            ASSERT_NE(slider, nullptr);
            // Checked after Run, because a responder that was not called would leave its
            // expectations silently untested.
            seen = true;
            EXPECT_EQ(slider->isEnabled(), c.sliderOn);
            EXPECT_EQ(slider->maximum(), c.sliderMax);
            EXPECT_EQ(u32(slider->value()), c.first);
            EXPECT_EQ(dialog.first, c.first);
            EXPECT_EQ(dialog.selected, c.pairs - 1) << "the newest pair";
            // The numbers are unsigned, so a first beyond selected wraps to a huge value and fails
            // too. For 30 pairs the difference is 29 - 24 = 5, the last slot.
            EXPECT_LT(dialog.selected - dialog.first, clBulkUndo::kSlots) << "and it is in view";
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(window, &press);
        });
        EXPECT_TRUE(dialog.Run()) << "Return is the Undo button";
        EXPECT_TRUE(seen);
        // The shuffle after the first pair goes with it; later pairs are the last step.
        EXPECT_EQ(dialog.GetUndoIndex(), c.pairs == 1 ? 0u : moves.cursor - 1)
            << "one pair undone, the newest";
    }
}

TEST_F(BulkUndoTest, SevenPairsScrollAndADoubleClickAccepts)
{
    Play(7);
    clBulkUndo dialog;
    ASSERT_TRUE(dialog.LoadMoves(&moves, board.get()));
    platform::PushModalResponder([&](QWidget* window) {
        auto* slider = window->findChild<QSlider*>(QStringLiteral("slider"));
        ASSERT_NE(slider, nullptr);
        // Seven pairs are one more than fit, so the strip opened with first at 1.
        slider->triggerAction(QAbstractSlider::SliderToMinimum);
        EXPECT_EQ(dialog.first, 0u) << "the slider brings the oldest pair into view";
        // A slot counts from first: tile1 is pair 1 now, but would have been pair 2 before the
        // slider moved.
        Click(window, "tile1");
        EXPECT_EQ(dialog.selected, 1u);
        EXPECT_TRUE(window->isVisible()) << "one click only chooses";
        Click(window, "tile1");
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.GetUndoIndex(), 2u) << "the second pair stands after the marker";
}

TEST_F(BulkUndoTest, FewPairsShowAllAndASlotBeyondThemChangesNothing)
{
    Play(3);
    clBulkUndo dialog;
    ASSERT_TRUE(dialog.LoadMoves(&moves, board.get()));
    platform::PushModalResponder([&](QWidget* window) {
        auto* slider = window->findChild<QSlider*>(QStringLiteral("slider"));
        ASSERT_NE(slider, nullptr);
        EXPECT_FALSE(slider->isEnabled());
        EXPECT_EQ(dialog.first, 0u);
        // Slot 5 would be pair 5, but the list ends at pair 2, which was selected from the start.
        Click(window, "tile5");
        EXPECT_EQ(dialog.selected, 2u);
        EXPECT_TRUE(window->isVisible());
        Click(window, "cancel");
    });
    EXPECT_FALSE(dialog.Run());
}

TEST_F(BulkUndoTest, UndoTakesTheChosenPair)
{
    Play(3);
    clBulkUndo dialog;
    ASSERT_TRUE(dialog.LoadMoves(&moves, board.get()));
    platform::PushModalResponder([&](QWidget* window) {
        // The selection starts on pair 2, so this click only moves it to pair 0, and the Undo
        // button has to confirm it.
        Click(window, "tile0");
        Click(window, "undo");
    });
    EXPECT_TRUE(dialog.Run());
    EXPECT_EQ(dialog.GetUndoIndex(), 0u) << "the oldest pair: the whole game back to its first removal";
}

} // namespace
