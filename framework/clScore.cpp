/*
 * Turns the results of games into one high-score request and writes the ranks from the reply back
 * into the same entries. The setters refuse values out of range, and the entries are linked into a
 * list through a pointer they carry themselves. Starting a submission builds the body and presets
 * the ranks; the reply is then matched to the entries by order alone, so the list must stay
 * unchanged until the request ends. Only a complete reply empties it.
 */
#include "framework/clScore.h"

#include "framework/clGameTable.h"
#include "framework/clRecordSettings.h"
#include "library/core/clFormat.h"
#include "library/core/clHttpClient.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace {

constexpr u32 kMaxField = 254;
constexpr u32 kMaxLine = 255;

// "," and "\" get a "\" in front; the text is cut to at most 254 characters, never between a
// "\" and the character it escapes (a lone "\" at the end would escape the next separator)
// nor inside a UTF-8 character.
std::string EscapeField(const char* text)
{
    std::string escaped;
    for (const char* p = text; *p; ++p) {
        const bool special = *p == ',' || *p == '\\';
        // Continuation bytes of UTF-8 have the top bits 10, so a whole character is measured here:
        // "é" is the bytes C3 A9 and gives 2. The closing zero of the text ends the count.
        u64 length = 1;
        while ((u8(p[length]) & 0xC0) == 0x80)
            ++length;
        // The "\" counts towards the limit: with 253 bytes written a letter still fits, but a
        // comma needs 2 and ends the field.
        if (escaped.size() + length + (special ? 1 : 0) > kMaxField)
            break;
        if (special)
            escaped += '\\';
        escaped.append(p, length);
        p += length - 1;
    }
    return escaped;
}

// A decimal i32 (with an optional "-") at text; false when there is none or it overflows.
bool ReadNumber(std::string_view& text, i32& value)
{
    // from_chars takes neither leading spaces nor a "+", and on failure value keeps what it held.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return false;
    text.remove_prefix(u64(end - text.data()));
    return true;
}

// "a,b,c,d" and nothing more.
bool ReadRankLine(std::string_view line, i32 (&values)[4])
{
    for (u32 i = 0; i < 4; ++i) {
        if (!ReadNumber(line, values[i]))
            return false;
        if (i < 3) {
            if (line.empty() || line.front() != ',')
                return false;
            line.remove_prefix(1);
        }
    }
    // "3,120,1,45" gives 3, 120, 1 and 45; a fifth field or a trailing space leaves text over and
    // the line fails.
    return line.empty();
}

bool IsRank(i32 rank, i32 count)
{
    return rank >= 0 && rank <= count && count >= 1;
}

} // namespace

const char* ScoreTypeName(u32 type)
{
    static const char* const kNames[] = { "Solitaire", "Guaranteed", "Matching", "Climb Mode" };
    return type < 4 ? kNames[type] : nullptr;
}

bool clScore::SetGame(const char* newKey, u32 newType, u32 newId)
{
    if (!newKey || newType > kClimbMode)
        return false;
    key = newKey;
    type = newType;
    id = newId;
    return true;
}

bool clScore::SetCounts(i32 newWins, i32 newLosses, i32 newScore, i32 newTime)
{
    if (newWins < 0 || newLosses < 0 || newScore < 0 || newTime < 0)
        return false;
    wins = newWins;
    losses = newLosses;
    score = newScore;
    time = newTime;
    return true;
}

bool clScore::SetBest(u32 number, i32 newBestScore, i32 newBestTime)
{
    if (newBestScore < 0 || newBestTime < 0)
        return false;
    bestNumber = number;
    bestScore = newBestScore;
    bestTime = newBestTime;
    return true;
}

void clScore::SetOverallRank(i32 rank, i32 rankCount)
{
    if (IsRank(rank, rankCount)) {
        overallRank = rank;
        overallCount = rankCount;
    }
}

void clScore::SetBestRank(i32 rank, i32 rankCount)
{
    if (IsRank(rank, rankCount)) {
        bestRank = rank;
        bestCount = rankCount;
    }
}

bool clScore::FormatLine(char* buffer, u32 size) const
{
    if (!buffer || size == 0)
        return false;
    char fields[128];
    FormatString(fields, sizeof fields, ",%d,%d,%d,%d,%d,%d,%d,%d,%u\r\n", type, wins, losses, score, time,
        bestNumber, bestScore, bestTime, id);
    // The key gives way so that the line always ends in its "\r\n" within a request line.
    char reduced[256];
    MakeKeyFromName(key.c_str(), reduced, sizeof reduced);
    // Nine fields of one digit take 20 characters with their commas and line end, which leaves 235
    // for the key; a shorter key is just ended again where it ends.
    reduced[std::min<u64>(std::strlen(reduced), kMaxLine - std::strlen(fields))] = 0;
    char line[512];
    FormatString(line, sizeof line, "%s%s", reduced, fields);
    FormatString(buffer, size, "%s", line);
    return true;
}

// The link lies inside the entry and is overwritten here, so an entry may be in one list only, and
// only once.
bool clScoreList::Append(clScore* score)
{
    if (!score)
        return false;
    score->next = nullptr;
    if (tail)
        tail->next = score;
    else
        head = score;
    tail = score;
    ++count;
    return true;
}

void clScoreList::Clear()
{
    head = nullptr;
    tail = nullptr;
    count = 0;
}

std::string clScoreList::BuildRequest(const char* name, const char* location, const char* email)
{
    std::string body = std::string(kScoreAgent) + ",";
    // The escaped texts end in a comma, not a line end, so the first entry's fields continue the
    // line of the agent and the player.
    body += EscapeField(name) + "," + EscapeField(location) + "," + EscapeField(email) + ",";
    for (clScore* score = head; score; score = score->next) {
        char line[kMaxLine + 1];
        if (score->FormatLine(line, sizeof line))
            body += line;
        // An entry whose reply line is empty keeps these values and reads as unranked.
        score->overallRank = 0;
        score->overallCount = 1;
        score->bestRank = 0;
        score->bestCount = 1;
    }
    return body;
}

bool clScoreList::ReadReply(const char* body, u64 length)
{
    if (!body)
        return false;
    std::string_view reply(body, length);
    for (clScore* score = head; score; score = score->next) {
        // Each entry takes one line, and the last line needs its "\r\n" too; a reply that ends
        // early fails, but earlier entries keep the ranks they got.
        const u64 end = reply.find("\r\n");
        if (end == std::string_view::npos)
            return false;
        const std::string_view line = reply.substr(0, end);
        reply.remove_prefix(end + 2);
        if (line.empty())
            continue;
        i32 values[4];
        if (!ReadRankLine(line, values))
            return false;
        score->SetOverallRank(values[0], values[1]);
        score->SetBestRank(values[2], values[3]);
    }
    Clear();
    return true;
}

u32 clScoreSubmission::Timeout(i32 setting)
{
    // As i64 a setting of -5 stays below 1 and becomes 1 rather than a huge unsigned wait.
    return u32(std::clamp<i64>(setting, 1, clHttpClient::kMaxTimeout));
}

bool clScoreSubmission::Start(
    clScoreList& list, const char* name, const char* location, const char* email, Finished finished)
{
    // Checked before BuildRequest, which resets the ranks of every entry.
    if (!name || !location || !email || list.count == 0 || IsRunning())
        return false;
    const std::string body = list.BuildRequest(name, location, email);
    const clRecordSettings settings = CurrentRecordSettings();
    return fRequest.Start(settings.submissionUrl.c_str(), body.c_str(), kScoreAgent,
        Timeout(settings.timeout),
        [&list, finished = std::move(finished)](const clHttpClient& client, bool ok) {
            // A failed request skips the reading, so the list stays whole for another try.
            const bool submitted = ok && list.ReadReply(client.GetBody(), client.GetLength());
            if (finished)
                finished(submitted);
        });
}
