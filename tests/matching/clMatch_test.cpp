// The play of the matching game on the Standard layout: clicks, Find Match, undo and redo across a
// shuffle, Multiple Undo, the snapshot, pause, shading and the refused shuffle.
#include "matching/MatchTestSupport.h"

#include "games/matching/clBulkUndo.h"
#include "games/matching/clDiscard.h"
#include "platform/Animation.h"

using namespace tilvora::test;

namespace {

// The tests drive a match through its clicks, keys and commands and then check the selection,
// board, move list and menu state. Start deals a numbered game, Laid and TakeLaid reach tiles by
// the order in which their pairs were laid, and Faces gives the arrangement compared across undo,
// shuffle and snapshot. In the move list, count is the number of steps kept and cursor the number
// in effect, so a cursor below count means there are steps to redo. A shuffle is a step like a
// pair. Dialogs are replaced by callbacks, which must be set before the command that asks them.
TEST_F(MatchTest, ClicksSelectDeselectMoveTheSelectionAndTakePairs)
{
    clMatch& match = Start("Standard", 1234);
    // Index of the pair laid last: 144 tiles make 72 pairs, so 71. Both of its tiles are free at
    // the start.
    const u32 last = clLayout::LaidCount() / 2 - 1;
    clTilePiece* a = match.board->GetTile(Laid(last, 0));
    clTilePiece* b = match.board->GetTile(Laid(last, 1));

    Click(a);
    EXPECT_EQ(match.selected, a);
    Click(a);
    EXPECT_EQ(match.selected, nullptr) << "the selected tile again deselects";

    // A free tile of another class moves the selection.
    clTilePiece* other = nullptr;
    for (u32 i = 0; i < match.board->count && !other; ++i) {
        clTilePiece* t = match.board->GetTile(i);
        // Match classes are compared, not faces, since two different faces can still make a pair.
        if (match.board->IsFree(t) && t->MatchClass() != a->MatchClass())
            other = t;
    }
    ASSERT_NE(other, nullptr);
    // The second click above left nothing selected, so a is chosen again before the selection is
    // moved.
    Click(a);
    Click(other);
    EXPECT_EQ(match.selected, other);
    // The selection moves back from the other tile to a, and b then completes the pair.
    Click(a);
    Click(b);
    EXPECT_FALSE(a->present);
    EXPECT_FALSE(b->present);
    EXPECT_EQ(match.moves->cursor, 1u);
    // Removed tiles are counted by face. Equal faces give 2 in one entry, different ones 1 + 1;
    // the condition keeps an equal face from being added twice, as 4.
    EXPECT_EQ(match.removed[a->face] + (a->face == b->face ? 0 : match.removed[b->face]), 2u);
    EXPECT_TRUE(menus.undo);

    // A blocked tile is refused and changes nothing.
    for (u32 i = 0; i < match.board->count; ++i) {
        clTilePiece* t = match.board->GetTile(i);
        // A tile already taken is passed over, so the click tests blocking and not absence.
        if (t->present && match.board->IsBlocked(t)) {
            Click(t);
            break;
        }
    }
    EXPECT_EQ(match.selected, nullptr);
    EXPECT_EQ(match.moves->count, 1u);
}

TEST_F(MatchTest, FindMatchShowsPairsStepsAndWrapsAndAcceptTakesTheShownPair)
{
    clMatch& match = Start("Standard", 99);
    match.Hint();
    ASSERT_NE(match.hint, nullptr);
    ASSERT_NE(match.selected, nullptr);
    EXPECT_EQ(match.selected->MatchClass(), match.hint->MatchClass());
    EXPECT_TRUE(menus.accept);
    const u32 pairs = match.hintList->count;
    std::vector<std::pair<clTilePiece*, clTilePiece*>> seen;
    // Runs one time more than there are pairs, so the last entry is a full round after the first:
    // 3 pairs would give 1, 2, 3, 1.
    for (u32 n = 0; n <= pairs; ++n) {
        seen.emplace_back(match.selected, match.hint);
        match.Hint();
    }
    EXPECT_EQ(seen.front(), seen.back()) << "after the whole list comes the first pair again";

    // Clicking the shown pair's selected tile takes the pair.
    clTilePiece* first = match.selected;
    // Both tiles are kept before the click, because taking the pair changes what selected and hint
    // hold.
    clTilePiece* second = match.hint;
    Click(first);
    EXPECT_FALSE(first->present);
    EXPECT_FALSE(second->present);

    match.Hint();
    clTilePiece* shown = match.selected;
    match.KeyDown(13);
    EXPECT_FALSE(shown->present) << "Return accepts the shown pair";
    EXPECT_EQ(match.moves->cursor, 2u);
    match.Accept();
    EXPECT_EQ(match.moves->cursor, 2u) << "Accept without a shown pair does nothing";

    // Two right clicks on empty space: a pair of the whole list, then the next one of it.
    const clPoint empty(1, 1);
    // Makes sure the point misses the tiles; on a tile the right click would look for that tile's
    // partners instead.
    ASSERT_EQ(match.board->HitTest(&empty), nullptr);
    match.RightMouseDown(&empty);
    ASSERT_NE(match.hint, nullptr);
    const u32 at = match.hintList->cursor;
    match.RightMouseDown(&empty);
    // The cursor counts from 1 and wraps at the end: in a list of 5, 4 leads to 5 and 5 % 5 + 1
    // leads to 1.
    EXPECT_EQ(match.hintList->cursor, at % match.hintList->count + 1);
    match.MouseDown(&empty);
    EXPECT_EQ(match.selected, nullptr) << "a left click on empty space drops the pair";
    EXPECT_EQ(match.hint, nullptr);
}

// A redraw (resize, options, tile size or set) places every sprite again: what the player holds
// must be drawn as held after it, or the next click takes a pair never seen chosen.
TEST_F(MatchTest, ARedrawShowsTheSelectionAndTheShownPairAgain)
{
    clMatch& match = Start("Standard", 1234);
    clTilePiece* a = match.board->GetTile(Laid(clLayout::LaidCount() / 2 - 1, 0));
    Click(a);
    ASSERT_TRUE(a->inverted);
    match.Refresh();
    EXPECT_EQ(match.selected, a);
    EXPECT_TRUE(a->inverted) << "the selected tile is drawn selected after the redraw";

    // Drops the selection first, so that the shown pair is all that is held.
    Click(a);
    match.Hint();
    ASSERT_NE(match.hint, nullptr);
    match.Refresh();
    EXPECT_TRUE(match.selected->inverted);
    EXPECT_TRUE(match.hint->inverted);
    // The whole board is counted, so a tile left inverted from the earlier selection would make
    // the sum 3.
    u32 drawnHeld = 0;
    for (u32 i = 0; i < match.board->count; ++i)
        drawnHeld += match.board->GetTile(i)->inverted ? 1 : 0;
    EXPECT_EQ(drawnHeld, 2u) << "nothing else is drawn held";
}

TEST_F(MatchTest, RightClickOnATileWithoutAPartnerSelectsNothing)
{
    clMatch& match = Start("Standard", 5);
    for (u32 i = 0; i < match.board->count; ++i) {
        clTilePiece* t = match.board->GetTile(i);
        if (!match.board->IsFree(t))
            continue;
        // Asked before the click, so that the expectation does not depend on what the click did. A
        // null list means the tile has no partner.
        std::unique_ptr<clMoveList> partners = match.board->FindMatchesFor(t);
        Click(t, true);
        if (partners) {
            EXPECT_EQ(match.selected->MatchClass(), match.hint->MatchClass());
            // The clicked tile may be either half of the shown pair.
            EXPECT_TRUE(match.selected == t || match.hint == t);
        } else {
            EXPECT_EQ(match.selected, nullptr);
            EXPECT_EQ(match.hint, nullptr);
        }
    }
}

TEST_F(MatchTest, UndoAndRedoOfAShuffleGiveBackTheSameArrangements)
{
    clMatch& match = Start("Standard", 4321);
    const u32 last = clLayout::LaidCount() / 2 - 1;
    TakeLaid(last);
    const std::vector<u32> before = Faces();
    match.Shuffle();
    const std::vector<u32> shuffled = Faces();
    EXPECT_NE(before, shuffled);
    // One step for the pair and one for the shuffle, so the single Undo below takes back the
    // shuffle alone.
    EXPECT_EQ(match.moves->count, 2u);
    match.Undo();
    EXPECT_EQ(Faces(), before);
    match.Redo();
    // Equality holds only if Redo repeats the recorded arrangement; a fresh draw would give
    // another one.
    EXPECT_EQ(Faces(), shuffled);

    // Undo runs without animation unless undo animation is on.
    gSettings.animation = true;
    gSettings.undoAnimation = false;
    match.Undo();
    // Undo may switch animation off while it runs, but must leave the player's setting as it found
    // it.
    EXPECT_TRUE(gSettings.animation) << "the setting comes back";
}

TEST_F(MatchTest, MultipleUndoBackPastAShuffleRestoresTheTilesAndTheArrangement)
{
    clMatch& match = Start("Standard", 777);
    const u32 last = clLayout::LaidCount() / 2 - 1;
    const std::vector<u32> dealt = Faces();
    TakeLaid(last);
    const std::vector<u32> afterFirst = Faces();
    match.Shuffle();
    for (u32 k = 0; k < 2; ++k) {
        match.Hint();
        match.Accept();
    }
    // One pair, the shuffle and two hinted pairs make four steps.
    ASSERT_EQ(match.moves->cursor, 4u);

    // The window opens with the newest pair chosen, whether or not every pair fits.
    u32 openedOn = 99;
    bulkUndo = [&](clBulkUndo& window) {
        // The window lists pairs only, so the three pairs have indexes 0 to 2 and the shuffle has
        // none. The starting 99 would show that the window never opened.
        openedOn = window.selected;
        // Choosing index 1 undoes that pair and the newer one, which leaves the first pair and the
        // shuffle: cursor 2.
        window.selected = 1;
        return true;
    };
    match.BulkUndo();
    EXPECT_EQ(openedOn, 2u);
    EXPECT_EQ(match.moves->cursor, 2u) << "undone up to the second pair, the shuffle stays";
    EXPECT_NE(Faces(), afterFirst);

    bulkUndo = [&](clBulkUndo& window) {
        // Index 0 undoes the first pair too, and the shuffle made after it goes on the way, so the
        // dealt arrangement returns.
        window.selected = 0;
        return true;
    };
    match.BulkUndo();
    EXPECT_EQ(match.moves->cursor, 0u);
    EXPECT_EQ(Faces(), dealt);
    for (u32 count : match.removed)
        EXPECT_EQ(count, 0u);

    bulkUndo = [&](clBulkUndo&) { return false; };
    // Puts one pair back in effect, so that there is something a cancelled window could wrongly
    // undo.
    match.Redo();
    match.BulkUndo();
    EXPECT_EQ(match.moves->cursor, 1u) << "a cancelled window changes nothing";
}

// The discards window shows the counts after every command that changes them, not only after the
// next play-field event.
TEST_F(MatchTest, TheDiscardsWindowIsRedrawnByEveryCommandThatChangesTheCounts)
{
    ASSERT_TRUE(QDir().mkpath("ui"));
    // The window's description is read by a relative path, so it has to be in the working folder
    // before ShowDiscards.
    ASSERT_TRUE(QFile::copy(QString(TILVORA_SHARE_DIR) + "/ui/DiscardsDialog.ui", "ui/DiscardsDialog.ui"));
    clMatch& match = Start("Standard", 4242);
    // The save has an empty move list, so Open ends at cursor 0 like the other commands.
    ASSERT_TRUE(WriteSave("fresh.vozk", "Standard", 4243, true, clMoveList()));
    shell->chooseDeal = [](u32* number) {
        *number = 4244;
        return true;
    };
    shell->chooseOpenFile = [](char* path, u32 size) {
        std::snprintf(path, size, "fresh.vozk");
        return true;
    };
    // Accepts the window with the selection it opened on, here the only pair taken.
    bulkUndo = [](clBulkUndo&) { return true; };
    match.ShowDiscards();
    ASSERT_NE(match.discards, nullptr);
    auto shown = [&] {
        const clImage& canvas = match.discards->canvas;
        // Returns a copy of the pixels, so that a picture can be compared after the canvas is
        // redrawn. The cast makes the size product 64 bits wide.
        return std::vector<u8>(canvas.pixels, canvas.pixels + i64(canvas.rowBytes) * canvas.height);
    };
    // The picture with no discards. It serves as reference for commands that change the deal too,
    // because the window shows counts and these are zero after each command.
    const std::vector<u8> nothing = shown();
    ASSERT_FALSE(nothing.empty());

    const std::pair<const char*, std::function<void()>> commands[] = {
        { "Undo", [&] { match.Undo(); } },
        { "Multiple Undo", [&] { match.BulkUndo(); } },
        { "Restart", [&] { match.Restart(); } },
        { "New", [&] { match.New(); } },
        { "Select", [&] { match.Select(); } },
        { "Open", [&] { match.Open(); } },
    };
    for (const auto& [name, run] : commands) {
        SCOPED_TRACE(name);
        match.Hint();
        match.Accept();
        // Each pass needs to begin at cursor 0, where the previous command left it; otherwise this
        // fails.
        ASSERT_EQ(match.moves->cursor, 1u);
        EXPECT_NE(shown(), nothing) << "the pair taken shows at once";
        run();
        // The picture is read through match.discards anew, so the pointer is checked again after
        // the command.
        ASSERT_NE(match.discards, nullptr);
        EXPECT_EQ(match.moves->cursor, 0u);
        EXPECT_EQ(shown(), nothing) << "the window shows the pair back on the board";
    }
}

TEST_F(MatchTest, BackToSnapshotRestoresItsPositionAndItsRedoTail)
{
    clMatch& match = Start("Standard", 31337);
    const u32 last = clLayout::LaidCount() / 2 - 1;
    TakeLaid(last);
    TakeLaid(last - 1);
    // Leaves one pair in effect and one to redo, so the snapshot has a tail to keep.
    match.Undo();
    match.Snapshot();
    const std::vector<u32> atSnapshot = Faces();
    EXPECT_TRUE(menus.undoSnap);
    // The shuffle and the pair after it make a history that differs from the snapshot's in both
    // arrangement and steps.
    match.Shuffle();
    match.Hint();
    match.Accept();
    match.UndoSnap();
    EXPECT_EQ(Faces(), atSnapshot);
    EXPECT_EQ(match.moves->cursor, 1u);
    EXPECT_EQ(match.moves->count, 2u);
    match.Redo();
    EXPECT_FALSE(match.board->GetTile(Laid(last - 1, 0))->present) << "the snapshot's own redo tail";
    // Going back a second time, after the Redo has moved on, shows that play does not use up or
    // alter the snapshot.
    match.UndoSnap();
    EXPECT_EQ(Faces(), atSnapshot) << "the snapshot stays";
}

TEST_F(MatchTest, PauseBlocksTheHistoryAndFindMatch)
{
    clMatch& match = Start("Standard", 8);
    // A pair is taken first, so that an Undo that got through would show as cursor 0.
    match.Hint();
    match.Accept();
    match.Pause();
    EXPECT_TRUE(match.IsPaused());
    EXPECT_FALSE(menus.undo);
    EXPECT_FALSE(menus.hint);
    EXPECT_FALSE(match.clock->running);
    // The methods are called directly, so they must refuse by themselves and not rely on the
    // disabled menu items.
    match.Undo();
    match.Hint();
    EXPECT_EQ(match.moves->cursor, 1u);
    EXPECT_EQ(match.hint, nullptr);
    // Pause is a toggle: the second call resumes play.
    match.Pause();
    EXPECT_TRUE(match.clock->running);
    EXPECT_TRUE(menus.undo);
}

TEST_F(MatchTest, DynamicShadingKeepsTheTopRemainingLevelLightest)
{
    gSettings.shading = true;
    gSettings.dynamicShading = true;
    gSettings.blockShading = true;
    gSettings.freeShading = true;
    clMatch& match = Start("Standard", 2);
    clTilePiece* top = nullptr;
    for (u32 i = 0; i < match.board->count; ++i) {
        clTilePiece* t = match.board->GetTile(i);
        if (!top || t->layer > top->layer)
            top = t;
    }
    ASSERT_NE(top, nullptr);
    // Shade 0 is the lightest; highlight 2 marks a free tile and 1 a blocked one.
    EXPECT_EQ(top->shade, 0u);
    EXPECT_EQ(top->highlight, 2u);
    // With the top tile gone the next level is the lightest.
    top->present = false;
    // The tile was made absent directly and not by a move, so the shading has to be brought up to
    // date by hand.
    match.ShadeTiles();
    for (u32 i = 0; i < match.board->count; ++i) {
        const clTilePiece* t = match.board->GetTile(i);
        if (!t->present)
            continue;
        // Depth counts from the highest level still present: if the top tile was on layer 4, layer
        // 3 now has shade 0.
        if (t->layer == top->layer - 1) {
            EXPECT_EQ(t->shade, 0u);
        }
        EXPECT_EQ(t->highlight, match.board->IsBlocked(t) ? 1u : 2u);
    }
    gSettings.blockShading = false;
    gSettings.freeShading = false;
}

// Only the tiles whose shading changes are redrawn after a move: the field must still show what
// a redraw of every tile would, after pairs (which uncover and re-shade tiles), an undo, a
// selection dropped again and a Find Match dropped for a selection.
TEST_F(MatchTest, RedrawingOnlyChangedTilesShowsWhatARedrawOfAllWould)
{
    gSettings.shading = true;
    gSettings.dynamicShading = true;
    gSettings.blockShading = true;
    gSettings.freeShading = true;
    clMatch& match = Start("Standard", 3);
    const auto shown = [&] {
        std::vector<QImage> pictures;
        for (u32 i = 0; i < match.board->count; ++i) {
            const clTilePiece* t = match.board->GetTile(i);
            // An absent tile gives a null image, which keeps the indexes in line with the tile
            // numbers and compares equal to another null image.
            pictures.push_back(t->present && t->sprite.Layer() ? t->sprite.Layer()->Contents() : QImage());
        }
        return pictures;
    };
    const auto expectAsRedrawn = [&](const char* after) {
        // Must be taken before RefreshAll, which draws over the pictures under test.
        const std::vector<QImage> before = shown();
        match.board->RefreshAll();
        const std::vector<QImage> redrawn = shown();
        for (u32 i = 0; i < match.board->count; ++i)
            EXPECT_TRUE(before[i] == redrawn[i]) << "tile " << i << " after " << after;
    };
    // From the last pair laid back, so that the upper levels go first and depths change.
    for (u32 k = match.board->count / 2; k-- > match.board->count / 2 - 3;) {
        // With 144 tiles the loop gives k = 71, 70 and 69.
        TakeLaid(k);
        expectAsRedrawn("a pair");
    }
    match.Undo();
    expectAsRedrawn("an undo");
    const auto firstFree = [&] {
        for (u32 i = 0; i < match.board->count; ++i) {
            if (match.board->IsFree(match.board->GetTile(i)))
                return match.board->GetTile(i);
        }
        // The cast gives both returns the same type, which the lambda's deduced return type needs.
        return static_cast<clTilePiece*>(nullptr);
    };
    ASSERT_NE(firstFree(), nullptr);
    Click(firstFree());
    // Selecting a tile does not change which tiles are free, so this finds the same tile and
    // deselects it.
    Click(firstFree());
    expectAsRedrawn("a selection and its drop");
    match.Hint();
    match.Hint();
    clTilePiece* picked = firstFree();
    Click(picked);
    // If the tile was not in the shown pair, it is now selected and a second click drops it. If it
    // was, the first click may have taken the pair, and there is nothing to drop.
    if (match.selected == picked)
        Click(picked);
    expectAsRedrawn("a Find Match dropped for a selection");
    gSettings.blockShading = false;
    gSettings.freeShading = false;
}

TEST_F(MatchTest, HoverHighlightsOnlyFreeTiles)
{
    gSettings.highlighting = true;
    gSettings.freeShading = true;
    clMatch& match = Start("Standard", 3);
    clTilePiece* freeTile = nullptr;
    clTilePiece* blocked = nullptr;
    for (u32 i = 0; i < match.board->count; ++i) {
        clTilePiece* t = match.board->GetTile(i);
        clRect rect;
        match.board->TileView()->TileRect(*t, &rect);
        const clPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        // Tiles whose centre is covered by another are left out, because the pointer there would
        // reach the covering tile.
        if (match.board->HitTest(&centre) != t)
            continue;
        (match.board->IsBlocked(t) ? blocked : freeTile) = t;
    }
    ASSERT_TRUE(freeTile && blocked);
    const auto hoverOver = [&](clTilePiece* t) {
        clRect rect;
        match.board->TileView()->TileRect(*t, &rect);
        const clPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        match.MouseMoved(&centre);
    };
    hoverOver(blocked);
    EXPECT_EQ(match.hover, nullptr);
    hoverOver(freeTile);
    EXPECT_EQ(match.hover, freeTile);
    EXPECT_EQ(freeTile->highlight, 3u);
    // Moving onto a blocked tile ends the hover as well, though that tile gets none itself.
    hoverOver(blocked);
    EXPECT_EQ(freeTile->highlight, 2u) << "left, it goes back to the free mark";
    gSettings.highlighting = false;
    gSettings.freeShading = false;
}

// Boards on which no arrangement can give a pair: the shuffle is refused without a marker or a
// draw, its item is disabled and the stuck sheet does not offer it.
TEST_F(MatchTest, ShuffleIsRefusedWhereNoPairCanBecomeFree)
{
    struct Case {
        const char* layout;
        u32 presentTiles; // the tiles left present; the rest made absent
    };
    // With one tile or none left there is nothing to pair. Stack keeps two, so there it is their
    // places and not their number that rule a pair out.
    for (const Case& c : { Case { "Stack", 2 }, Case { "Four", 1 }, Case { "Single", 0 } }) {
        SCOPED_TRACE(c.layout);
        endTitles.clear();
        stuckOffers.clear();
        stuckAnswer = clMatchDialogs::kUndo;
        clMatch& match = Start(c.layout, 11);
        for (u32 i = c.presentTiles; i < match.board->count; ++i)
            match.board->GetTile(i)->present = false;
        // Starts from an empty history, so that a count of 0 below proves the refused shuffle
        // added no step.
        match.moves->Empty();
        const std::vector<u32> before = Faces();
        match.Shuffle();
        EXPECT_EQ(match.moves->count, 0u);
        EXPECT_EQ(Faces(), before);
        match.UpdateMenus();
        EXPECT_FALSE(menus.shuffle);
    }
    // Four free tiles of four classes are stuck, and no shuffle can help them.
    stuckOffers.clear();
    stuckAnswer = clMatchDialogs::kResign;
    clMatch& match = Start("Four", 13);
    // One face from each of four classes. Shuffling only moves these faces about, so no two would
    // ever match.
    SetFaces(*match.board, { 0, 9, 18, 27 });
    match.CheckFinished();
    // Fatal, because back() on an empty list is undefined. Each entry tells whether the sheet
    // offered a shuffle.
    ASSERT_EQ(stuckOffers.size(), 1u);
    EXPECT_FALSE(stuckOffers.back());
}

} // namespace
