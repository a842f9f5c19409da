/*
 * Carries one game and one kind of score from the local history into an online score entry, and
 * from there into table cells. The calls build on each other: SetGame and SetFromHistory store the
 * values that MakeScore then hands to the entry. The rank getters read through that entry and
 * answer 0 while there is none. KWBHighScoreRank turns such a pair into the cell's text and its
 * place in the sort order.
 */
#include "dialogs/clHighScoreData.h"

#include "framework/clResult.h"
#include "framework/clResultHistory.h"
#include "framework/clScore.h"
#include "library/core/clFormat.h"

void clHighScoreData::SetGame(const char* newTitle, const char* newKey, u32 newId, u32 newType, u32 newRow)
{
    title = newTitle;
    key = newKey;
    id = newId;
    type = newType;
    row = newRow;
}

bool clHighScoreData::SetFromHistory(const clResultHistory& history, bool climb)
{
    wins = i32(history.wins);
    losses = i32(history.losses);
    if (wins == 0 && losses == 0)
        return false;
    // Climb rows show the summed score, clamped because the total may not fit 32 bits; the other
    // kinds show the average.
    score = climb ? ClampToI32(history.totalScore) : history.averageScore;
    averageTime = history.averageTime;
    bestGame = i32(history.best.number);
    bestScore = history.best.score;
    bestTime = history.best.time;
    bestDate = history.best.date;
    return true;
}

// The setters run in order and stop at the first refusal, so a refused score may be left partly
// filled. The row then drops its entry and its rank getters fall back to 0.
clScore* clHighScoreData::MakeScore(clScore* score_)
{
    if (!score_ || !score_->SetGame(key, type, id) || !score_->SetCounts(wins, losses, score, averageTime)
        || !score_->SetBest(u32(bestGame), bestScore, bestTime)) {
        entry = nullptr;
        return nullptr;
    }
    entry = score_;
    return entry;
}

const char* clHighScoreData::TypeName() const
{
    const char* name = ScoreTypeName(type);
    return name ? name : "";
}

const char* clHighScoreData::TimeText() const
{
    static char buffer[64];
    buffer[0] = 0;
    // A history of losses alone still makes a row, but it has no winning time to show.
    if (wins != 0)
        FormatTime(bestTime, buffer, sizeof buffer);
    return buffer;
}

i32 clHighScoreData::OverallRank() const
{
    return entry ? entry->overallRank : 0;
}

i32 clHighScoreData::OverallCount() const
{
    return entry ? entry->overallCount : 0;
}

i32 clHighScoreData::BestRank() const
{
    return entry ? entry->bestRank : 0;
}

i32 clHighScoreData::BestCount() const
{
    return entry ? entry->bestCount : 0;
}

KWBHighScoreRank::KWBHighScoreRank(i32 rank, i32 count)
    : rank_(rank)
    , count_(count)
{
}

i32 KWBHighScoreRank::count() const
{
    // 0 of 100 gives 100, so the cell is unranked; 101 of 100 gives 0, so it shows a dash.
    return (rank_ < 0 || count_ < 0 || rank_ > count_) ? 0 : count_;
}

QString KWBHighScoreRank::Text() const
{
    if (count() == 0)
        return QStringLiteral("-");
    if (rank_ == 0)
        return QStringLiteral("[unranked]");
    char text[64];
    FormatString(text, sizeof text, "%s of %d", FormatOrdinal(rank_), count());
    return QString::fromLatin1(text);
}

// Cells of another class compare as equal. Among ranked cells 2 of 10 comes before 3 of 100, and 3
// of 100 before 3 of 50.
int KWBHighScoreRank::Compare(const clOrderedCell& other) const
{
    const auto* that = dynamic_cast<const KWBHighScoreRank*>(&other);
    if (!that)
        return 0;
    // 0 ranked, 1 unranked, 2 no rank at all.
    const auto group
        = [](const KWBHighScoreRank& cell) { return cell.count() == 0 ? 2 : (cell.rank_ == 0 ? 1 : 0); };
    const int mine = group(*this), theirs = group(*that);
    if (mine != theirs)
        return mine < theirs ? -1 : 1;
    if (mine != 0)
        return 0;
    if (rank_ != that->rank_)
        return rank_ < that->rank_ ? -1 : 1;
    if (count() != that->count())
        return count() > that->count() ? -1 : 1;
    return 0;
}
