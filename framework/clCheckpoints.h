// Positions of a long history kept along the way, so that taking back a shuffle rebuilds the board
// from the nearest one instead of replaying everything from the deal. A position is kept only at
// steps that are a multiple of the interval, so a history of n steps holds at most n / interval + 1
// of them, and a rebuild replays fewer than interval steps past the pairs in between.
#pragma once

#include "library/core/clTypes.h"

#include <algorithm>
#include <utility>
#include <vector>

template <class Position> class clCheckpoints {
public:
    static constexpr u32 kInterval = 1024;

    bool IsDue(u32 step) const { return step % fInterval == 0; }
    u32 Interval() const { return fInterval; }
    // A new interval applies to the positions kept from the next deal on.
    void SetInterval(u32 interval)
    {
        if (interval > 0)
            fInterval = interval;
    }

    // The board as it stands before step `step` of the history; a position already kept there is
    // the same one as long as the steps before it are unchanged, and stays.
    template <class Make> void Keep(u32 step, Make make)
    {
        const auto at = std::lower_bound(fKept.begin(), fKept.end(), step, Before);
        if (at != fKept.end() && at->first == step)
            return;
        fKept.emplace(at, step, make());
    }

    // The latest position kept at or before step `step`, and in *at its step; null without one.
    const Position* Nearest(u32 step, u32* at) const
    {
        auto next = std::upper_bound(fKept.begin(), fKept.end(), step, After);
        if (next == fKept.begin())
            return nullptr;
        --next;
        *at = next->first;
        return &next->second;
    }

    // The history changes from step `step` on: what was kept past it no longer holds.
    void DropAfter(u32 step)
    {
        fKept.erase(std::upper_bound(fKept.begin(), fKept.end(), step, After), fKept.end());
    }

    void Clear() { fKept.clear(); }
    u32 Count() const { return u32(fKept.size()); }

private:
    using Entry = std::pair<u32, Position>;
    static bool Before(const Entry& entry, u32 step) { return entry.first < step; }
    static bool After(u32 step, const Entry& entry) { return step < entry.first; }

    std::vector<Entry> fKept;
    u32 fInterval = kInterval;
};

// A run of `times` shuffles that are steps `first` on of a history, made by shuffle(piece) in
// pieces that end at the steps a position is due at, each position kept (made by save) before its
// piece runs. A board's run of shuffles draws the same however it is cut. False as soon as a
// piece fails.
template <class Position, class Save, class Shuffle>
bool ShuffleKeeping(clCheckpoints<Position>& kept, u32 first, u32 times, Save save, Shuffle shuffle)
{
    if (times == 0)
        return shuffle(0u);
    for (u32 done = 0; done < times;) {
        const u32 step = first + done;
        if (kept.IsDue(step))
            kept.Keep(step, save);
        const u32 piece = std::min(times - done, kept.Interval() - step % kept.Interval());
        if (!shuffle(piece))
            return false;
        done += piece;
    }
    return true;
}
