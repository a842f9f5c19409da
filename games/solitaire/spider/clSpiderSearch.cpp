// The Spider family's move finders: completed runs, builds in rotation, the automatic removals,
// the six-pass hint and the moves a search expands. Every candidate goes through IsLegal, and no
// hint sends a group to an empty column.
#include "games/solitaire/spider/clSpiderRules.h"

bool clSpiderRules::TryColumn(clMoveStep* step, u32 tile, const clMove& from, u32 column) const
{
    const clMove to = SpiderColumnEntry(column, counts[column]);
    step->SetMove(tile, &from, &to);
    return IsLegal(*step);
}

bool clSpiderRules::FindRunRemoval(clMoveStep* step, u32 tile, const clMove& from) const
{
    if (!IsRunHead(u16(tile)))
        return false;
    for (u32 f = 0; f < kFoundations; ++f) {
        if (!IsFoundationEmpty(f))
            continue;
        const clMove to = SpiderFoundation(f);
        step->SetMove(tile, &from, &to);
        if (IsLegal(*step))
            return true;
    }
    return false;
}

bool clSpiderRules::FindBuildMove(clMoveStep* step, u32 tile, const clMove& from) const
{
    if (FindRunRemoval(step, tile, from))
        return true;
    const u32 face = tile < faces.size() ? faces[tile] : 0xFFu;
    const bool lowSuit = IsSuitFace(face) && RankOf(face) <= 8;
    return gSpiderBuildStart.Search(kColumns, [&](u32 k) {
        if (counts[k] == 0)
            return false;
        const u16 top = columns[k][counts[k] - 1];
        if (lowSuit && !faceDown[top] && IsSuitFace(faces[top]) && SuitOf(faces[top]) != SuitOf(face))
            return false;
        return TryColumn(step, tile, from, k);
    });
}

bool clSpiderRules::FindAnyBuildMove(clMoveStep* step, u32 tile, const clMove& from) const
{
    if (FindBuildMove(step, tile, from))
        return true;
    return gSpiderAnyBuildStart.Search(
        kColumns, [&](u32 k) { return counts[k] > 0 && TryColumn(step, tile, from, k); });
}

bool clSpiderRules::FindMoveFor(clMoveStep* step, u32 tile, const clMove& from) const
{
    if (FindAnyBuildMove(step, tile, from))
        return true;
    return gSpiderEmptyStart.Search(
        kColumns, [&](u32 k) { return counts[k] == 0 && TryColumn(step, tile, from, k); });
}

bool clSpiderRules::FindAutoMove(clMoveStep* step) const
{
    for (u32 k = 0; k < kColumns; ++k) {
        for (u32 e = 0; e < counts[k]; ++e) {
            const u16 tile = columns[k][e];
            if (!faceDown[tile] && FindRunRemoval(step, tile, SpiderColumnEntry(k, e)))
                return true;
        }
    }
    return false;
}

// One pass of the hint over the columns from the hint's start; `candidate` tries a column.
template <class Candidate> bool clSpiderRules::HintPass(clMoveStep*, Candidate&& candidate) const
{
    return gSpiderHintStart.Search(kColumns, candidate);
}

bool clSpiderRules::FindHint(clMoveStep* step) const
{
    if (FindAutoMove(step))
        return true;
    const auto firstFaceUp = [this](u32 k) {
        u32 e = 0;
        while (e < counts[k] && faceDown[columns[k][e]])
            ++e;
        return e;
    };
    const auto wholeColumn = [&](u32 k) {
        return counts[k] > 0 && !faceDown[columns[k][0]] && !IsRunHead(columns[k][0])
            && FindAnyBuildMove(step, columns[k][0], SpiderColumnEntry(k, 0));
    };
    const auto onFaceDown = [&](bool any) {
        return [&, any](u32 k) {
            const u32 e = firstFaceUp(k);
            if (e == 0 || e >= counts[k])
                return false;
            const clMove from = SpiderColumnEntry(k, e);
            return any ? FindAnyBuildMove(step, columns[k][e], from)
                       : FindBuildMove(step, columns[k][e], from);
        };
    };
    const auto misplaced = [&](bool any) {
        return [&, any](u32 k) {
            for (u32 e = firstFaceUp(k); e < counts[k]; ++e) {
                const u16 tile = columns[k][e];
                if (IsWellPlaced(tile, k, e))
                    continue;
                const clMove from = SpiderColumnEntry(k, e);
                if (any ? FindAnyBuildMove(step, tile, from) : FindBuildMove(step, tile, from))
                    return true;
            }
            return false;
        };
    };
    return HintPass(step, wholeColumn) || HintPass(step, onFaceDown(false))
        || HintPass(step, onFaceDown(true)) || HintPass(step, misplaced(false))
        || HintPass(step, misplaced(true));
}

// Every movable group to a foundation, to each column holding tiles and to the first empty
// column (a group already on its own suit in order only to a foundation), and the reserve deal.
void clSpiderRules::ListMoves(std::vector<clMoveStep>& out) const
{
    clMoveStep step;
    for (u32 k = 0; k < kColumns; ++k) {
        for (u32 e = 0; e < counts[k]; ++e) {
            const u16 tile = columns[k][e];
            if (faceDown[tile] || !IsMovableRun(k, e))
                continue;
            const clMove from = SpiderColumnEntry(k, e);
            if (FindRunRemoval(&step, tile, from))
                out.push_back(step);
            // A group on its own suit in order gains nothing elsewhere.
            if (e > 0 && IsWellPlaced(tile, k, e))
                continue;
            bool emptyTried = false;
            for (u32 d = 0; d < kColumns; ++d) {
                if (counts[d] == 0) {
                    if (emptyTried || e == 0)
                        continue;
                    emptyTried = true;
                }
                if (TryColumn(&step, tile, from, d))
                    out.push_back(step);
            }
        }
    }
    if (BuildReserveDeal(&step) && IsLegal(step))
        out.push_back(step);
}

u64 clSpiderRules::PositionKey() const
{
    u64 hash = 14695981039346656037ull;
    const auto mix = [&hash](u32 value) { hash = (hash ^ value) * 1099511628211ull; };
    for (u32 k = 0; k < kColumns; ++k) {
        for (u32 e = 0; e < counts[k]; ++e)
            mix(faces[columns[k][e]] | (faceDown[columns[k][e]] ? 0x100u : 0u));
        mix(0xFFFFu);
    }
    mix(reserveCount);
    mix(Score());
    return hash;
}

// The runs removed, the tiles still face down, the tiles lying on their own suit in order and the
// empty columns; the reserve counts for nothing, so that it is dealt only when it helps.
i64 clSpiderRules::SearchValue() const
{
    i64 down = 0;
    i64 built = 0;
    i64 empty = 0;
    for (u32 k = 0; k < kColumns; ++k) {
        empty += counts[k] == 0;
        for (u32 e = 0; e < counts[k]; ++e) {
            const u16 tile = columns[k][e];
            if (faceDown[tile])
                ++down;
            else if (e > 0 && IsWellPlaced(tile, k, e))
                ++built;
        }
    }
    return i64(Score()) * 1000 - down * 50 + built * 30 + empty * 60;
}
