// Best-first search: every position found is queued by the family's search value; a position is
// rebuilt for expansion by dealing again and applying the steps that led to it.
#include "clSolitaireSolver.h"

#include "framework/clMoveList.h"
#include "games/solitaire/common/clSolitaireRules.h"

#include <queue>
#include <unordered_set>
#include <vector>

namespace {

// Looks for a win while keeping one live position in the shared rules object; a node stores just
// its parent's index and the steps between them. Run takes the best queued node, Rebuild brings
// the rules to it, and Expand plays each listed move, records positions not met before and takes
// the move back. Queue entries and parent links are indexes into the node list, so nodes are
// appended, never removed or reordered. SolveDeal runs the search and copies out the winning path.
struct Node {
    u32 parent;
    u32 depth;
    std::vector<clMoveStep> steps; // the move and the automatic moves after it
};

class Search {
public:
    Search(clSolitaireRules& newRules, u32 newNumber, const clSolveLimits& newLimits)
        : rules(newRules)
        , number(newNumber)
        , limits(newLimits)
    {
    }

    bool Run(std::vector<clMoveStep>& path)
    {
        DealNumber(rules, number);
        nodes.push_back({ kRoot, 0, {} });
        visited.insert(rules.PositionKey());
        Queue(0);
        // The limit is tested between expansions, so one expansion can carry the count past it.
        // The root counts too: a limit of 1 ends the search at once.
        while (!open.empty() && nodes.size() < limits.nodes) {
            const u32 index = open.top().second;
            open.pop();
            Rebuild(index);
            if (rules.Score() >= rules.Info().tileCount) {
                PathTo(index, path);
                return true;
            }
            if (nodes[index].depth < limits.depth)
                Expand(index);
        }
        return false;
    }

private:
    static constexpr u32 kRoot = 0xFFFFFFFF;

    void PathTo(u32 index, std::vector<clMoveStep>& path) const
    {
        std::vector<u32> chain;
        for (u32 at = index; at != kRoot; at = nodes[at].parent)
            chain.push_back(at);
        path.clear();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            path.insert(path.end(), nodes[*it].steps.begin(), nodes[*it].steps.end());
    }

    void Rebuild(u32 index)
    {
        PathTo(index, scratch);
        DealNumber(rules, number);
        for (const clMoveStep& step : scratch)
            rules.ApplyMove(step);
    }

    // Reads the value from the live rules, so they must still stand on this node's position. The
    // largest entry comes out first: value 5 at depth 3 gives 37 and beats value 4 at depth 2,
    // which gives 30.
    void Queue(u32 index)
    {
        // A little weight on the depth keeps equal positions from wandering.
        open.push({ rules.SearchValue() * 8 - i64(nodes[index].depth), index });
    }

    void Expand(u32 index)
    {
        std::vector<clMoveStep> moves;
        rules.ListMoves(moves);
        for (const clMoveStep& move : moves) {
            std::vector<clMoveStep> played { move };
            rules.ApplyMove(move);
            clMoveStep automatic;
            while (rules.FindAutoMove(&automatic)) {
                rules.ApplyMove(automatic);
                played.push_back(automatic);
            }
            if (visited.insert(rules.PositionKey()).second) {
                nodes.push_back({ index, nodes[index].depth + 1, played });
                Queue(u32(nodes.size() - 1));
            }
            // Newest first, back to the position for which the remaining moves were listed.
            for (auto it = played.rbegin(); it != played.rend(); ++it)
                rules.UndoMove(*it);
        }
    }

    clSolitaireRules& rules;
    u32 number;
    const clSolveLimits& limits;
    std::vector<Node> nodes;
    std::priority_queue<std::pair<i64, u32>> open;
    std::unordered_set<u64> visited;
    std::vector<clMoveStep> scratch;
};

} // namespace

// On failure the moves stay untouched and the rules stay where the search left them; on success
// the rules hold the fresh deal.
bool SolveDeal(clSolitaireRules& rules, u32 number, clMoveList& moves, const clSolveLimits& limits)
{
    std::vector<clMoveStep> path;
    Search search(rules, number, limits);
    if (!search.Run(path))
        return false;
    moves.Empty();
    for (const clMoveStep& step : path)
        moves.Push(&step);
    DealNumber(rules, number);
    return true;
}
