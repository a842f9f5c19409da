// The commands on a deal in play, over its history.
#include "games/solitaire/common/clSolitaireSession.h"

#include "framework/clSavedGame.h"

#include <strings.h>

// Runs one deal in play, keeping the position in `rules` and the history in `moves` in step with
// each other. Loading has two stages: Check replays the file's history on a fresh rules object
// held in `checked`, and Take then puts that object in place of the current one. A refused file
// therefore leaves the game in play as it was.
clSolitaireSession::clSolitaireSession(Factory newMake)
    : make(newMake)
    , rules(newMake())
{
}

void clSolitaireSession::StartDeal(u32 newNumber)
{
    number = newNumber;
    moves.Empty();
    snapshot.reset();
    DealNumber(*rules, number);
}

void clSolitaireSession::ForgetHistory()
{
    moves.Empty();
    snapshot.reset();
}

void clSolitaireSession::Replay()
{
    RebuildToCursor(*rules, number, moves);
}

bool clSolitaireSession::Play(const clMoveStep& step)
{
    // Legality comes first, so a refused step changes neither history nor position.
    if (!rules->IsLegal(step))
        return false;
    moves.Push(&step);
    rules->ApplyMove(step);
    return true;
}

const clMoveStep* clSolitaireSession::Undo()
{
    const clMoveStep* step = moves.Undo();
    if (!step)
        return nullptr;
    // moves.Undo has already stepped the cursor back, so replaying to it gives the position before
    // this step.
    if (rules->UndoesByRebuild(*step))
        Replay();
    else
        rules->UndoMove(*step);
    return step;
}

const clMoveStep* clSolitaireSession::Redo()
{
    const clMoveStep* step = moves.Redo();
    // No legality test is made here: steps in the tail were accepted by Play or by the check at
    // loading.
    if (step)
        rules->ApplyMove(*step);
    return step;
}

bool clSolitaireSession::Hint(clMoveStep* step)
{
    return rules->FindHint(step) && Play(*step);
}

std::vector<clMoveStep> clSolitaireSession::AutoMoves()
{
    std::vector<clMoveStep> played;
    clMoveStep step;
    // Each step played changes the position the next search sees, so one automatic move can open
    // the way for another.
    while (rules->FindAutoMove(&step) && Play(step))
        played.push_back(step);
    return played;
}

void clSolitaireSession::TakeSnapshot()
{
    ::TakeSnapshot(snapshot, moves);
}

bool clSolitaireSession::BackToSnapshot()
{
    if (!snapshot)
        return false;
    // The snapshot is copied, not moved, so the player can return to it again.
    moves = *snapshot;
    Replay();
    return true;
}

clSolitaireSession::Loaded clSolitaireSession::Load(const char* path, const std::function<bool()>& giveUp)
{
    Loaded loaded;
    clMoveList fileMoves;
    clSavedGame saved;
    saved.SetGame(rules->Info().name, Sizes());
    saved.moves = &fileMoves;
    const bool read = saved.Load(path);
    std::unique_ptr<clMoveList> fileSnapshot = saved.Detach();
    if (!read)
        return loaded;
    loaded.name = saved.Name();
    loaded.time = saved.time;
    // Names are compared without regard to case. The name and time are already filled in, so the
    // caller can tell which game the file belongs to.
    if (::strcasecmp(saved.Name(), rules->Info().name) != 0) {
        loaded.result = LoadResult::kOtherGame;
        return loaded;
    }
    const clVerifyResult verified = Check(saved.number, fileMoves, fileSnapshot);
    loaded.tailCut = verified.tailCut;
    if (!verified.accepted) {
        loaded.result = LoadResult::kRefused;
        loaded.refusedStep = verified.refusedStep;
        return loaded;
    }
    // The question comes only after the file has passed its check. A false answer keeps the
    // current game; an empty function means nobody is asked.
    if (giveUp && !giveUp()) {
        DropChecked();
        loaded.result = LoadResult::kKept;
        return loaded;
    }
    Take(saved.number, fileMoves, std::move(fileSnapshot));
    loaded.result = LoadResult::kLoaded;
    return loaded;
}

clVerifyResult clSolitaireSession::Check(u32 fileNumber, clMoveList& steps, std::unique_ptr<clMoveList>& fileSnapshot)
{
    // A snapshot is replayed as the history is, so it passes the same check; a bad one is
    // dropped and the game still loads.
    if (fileSnapshot) {
        // The snapshot is replayed on a rules object of its own, apart from the one that will hold
        // the loaded position.
        std::unique_ptr<clSolitaireRules> check = make();
        if (!VerifySteps(*check, fileNumber, *fileSnapshot).accepted)
            fileSnapshot.reset();
    }
    checked = make();
    const clVerifyResult verified = VerifySteps(*checked, fileNumber, steps);
    // Only an accepted history leaves `checked` set, so a non-null pointer means a position ready
    // to be taken over.
    if (!verified.accepted)
        checked.reset();
    return verified;
}

bool clSolitaireSession::AdoptChecked(clSolitaireSession& scratch)
{
    // Both sessions must use the same factory, or the rules of another game could be adopted. The
    // move leaves the scratch session without a checked position.
    if (scratch.make != make || !scratch.checked)
        return false;
    checked = std::move(scratch.checked);
    return true;
}

clGameSizes clSolitaireSession::Sizes()
{
    clGameSizes sizes;
    sizes.forms = kCompoundSteps;
    return sizes;
}

void clSolitaireSession::Take(u32 fileNumber, clMoveList& steps, std::unique_ptr<clMoveList> fileSnapshot)
{
    // The checked rules already stand at the cursor of the verified steps, so no replay is needed
    // after the exchange.
    if (checked)
        rules = std::move(checked);
    number = fileNumber;
    moves = std::move(steps);
    snapshot = std::move(fileSnapshot);
}

bool clSolitaireSession::Save(const char* path, u32 time)
{
    // The session keeps ownership of the snapshot and passes a null pointer when there is none.
    return WriteSavedGame(path,
        { .name = rules->Info().name, .number = number, .time = time, .winnable = false }, moves,
        snapshot.get());
}
