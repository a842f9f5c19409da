// The layout editor's readers of the Kyodai text form, the key=value text form and ".layout" files.
#include "games/matching/clLayoutImport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Turns the bytes of a layout into tile positions and perhaps a title, or into a sentence saying
// why they were refused. ImportLayoutData picks the order of the three parsers, and each can also
// be called alone. A parser first settles that the form is complete, then collects positions, then
// asks FindOverlap for colliding pairs, and sets ok only as its last step, so a result with ok
// false is never a usable layout. Key=value lines pass through a KeyValueState local to the call,
// and nothing but constants is shared between calls.
constexpr char kKyodaiMagic[] = "Kyodai";
constexpr size_t kKyodaiLevels = 5;
constexpr size_t kKyodaiRows = 20;
constexpr size_t kKyodaiColumns = 34;
constexpr size_t kKyodaiCells = kKyodaiLevels * kKyodaiRows * kKyodaiColumns;
constexpr double kAreaSlack = 0.001;

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// A fixed ASCII set, so the bytes of a UTF-8 title are never taken for space, whatever the locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Answers size itself when nothing but space is left, so callers compare with size before they
// read the character there.
size_t SkipSpace(const char* text, size_t size, size_t at)
{
    while (at < size && IsSpace(text[at]))
        ++at;
    return at;
}

size_t LineEnd(const char* text, size_t size, size_t at)
{
    while (at < size && !IsLineEnd(text[at]))
        ++at;
    return at;
}

// Starts from an empty result, so ok stays false and no positions or title gathered before the
// failure reach the caller.
clLayoutImport Refuse(std::string reason)
{
    clLayoutImport result;
    result.reason = std::move(reason);
    return result;
}

std::string Format(const char* format, auto... values)
{
    // snprintf ends the text within these 320 bytes and cuts whatever is longer. Text quoted from
    // a file is therefore shortened before it is passed in.
    char buffer[320];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

std::string AreaReason(const char* tile, const clLayoutPosition& where)
{
    // The ranges in this sentence are written out by hand and repeat kEditorColumns, kEditorRows
    // and kEditorLevels, so they must change together with them.
    return Format("%s at column %g, row %g, level %g lies outside the editing area "
                  "(columns 0-20, rows 0-11, levels 0-16).",
        tile, where.column, where.row, where.level);
}

std::string OverlapReason(
    const char* first, const char* second, const clLayoutPosition& a, const clLayoutPosition& b)
{
    return Format("%s at column %g, row %g, level %g and %s at column %g, row %g, level %g overlap; "
                  "each tile needs a place of its own.",
        first, a.column, a.row, a.level, second, b.column, b.row, b.level);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The leading hexadecimal digits; too many saturate, as the C library's reader does.
u64 ReadHex(const std::string& text)
{
    u64 value = 0;
    for (char c : text) {
        const int digit = HexDigit(c);
        if (digit < 0)
            break;
        // Once the top four bits are in use another shift would lose them, so the value becomes
        // all ones and stays so for any further digits. A long number thus cannot wrap round to a
        // small, plausible one.
        value = value > (~u64(0) >> 4) ? ~u64(0) : (value << 4 | u64(digit));
    }
    return value;
}

// A sign and decimal digits and nothing else; false otherwise. Far beyond any layout the value
// stops growing, so that no count wraps round to a small one.
bool ReadDecimal(const std::string& text, i64* value)
{
    constexpr i64 kCeiling = 1'000'000'000'000;
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const size_t digits = at;
    i64 read = 0;
    // The ceiling is applied after each digit, so read * 10 + 9 stays near ten million million,
    // far inside an i64. The value is stored even when the text is refused: "12x" stores 12 and
    // answers false.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        read = std::min(kCeiling, read * 10 + (text[at] - '0'));
    *value = negative ? -read : read;
    return at > digits && at == text.size();
}

// ReadHex stops quietly at the first other character, so this check is what refuses a value such
// as "12G4". Empty text is no number either.
bool IsHexNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return HexDigit(c) >= 0; });
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A hand-written line may have blanks around its '='.
std::string TrimBlanks(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Editors on other systems often begin a text file with the UTF-8 byte-order mark.
size_t SkipByteOrderMark(const char* text, size_t size)
{
    return text && size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

// What the lines have set so far. Records are indexed by the tile number in the key, not by order
// of appearance, so the lines may come in any order.
struct KeyValueState {
    std::array<clLayoutPosition, kMaxLayoutTiles> records {};
    // The line that set each record, 0 for none.
    std::array<u32, kMaxLayoutTiles> lineOf {};
    // Means something only when countIsNumber is true; countText keeps the start of the raw value
    // so that a later refusal can quote it.
    i64 count = 0;
    bool sawCount = false;
    bool countIsNumber = false;
    std::string countText;
    u32 countLine = 0;
    // Why a line cannot be read; the reading stops at the first.
    std::string lineFault;
};

// Lines without '=' and keys it does not know are passed over, so other settings do no harm. A
// known key with a bad or repeated value sets lineFault, which ends the caller's loop.
void ParseKeyValueLine(const std::string& line, u32 number, KeyValueState& state)
{
    if (line.empty() || line[0] == ';')
        return;
    const size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = TrimBlanks(line.substr(0, equals));
    const std::string value = TrimBlanks(line.substr(equals + 1));
    if (strcasecmp(key.c_str(), "NumTiles") == 0) {
        // A second count would leave the reader to guess which one the file means.
        if (state.sawCount) {
            state.lineFault = Format("Line %u sets \"NumTiles\" again; line %u already set it.", number,
                state.countLine);
            return;
        }
        state.sawCount = true;
        state.countLine = number;
        // A bad number is only noted here. CountMismatch refuses it after all lines are read, so a
        // faulty tile line further down is reported first.
        state.countIsNumber = ReadDecimal(value, &state.count);
        state.countText = CutLayoutTitle(value, 24);
        return;
    }
    if (key.size() != 2)
        return;
    const u64 index = ReadHex(key);
    if (index >= kMaxLayoutTiles)
        return;
    if (!IsHexNumber(value)) {
        state.lineFault = Format("Line %u sets tile %02X to \"%s\", which is no hexadecimal number.", number,
            unsigned(index), CutLayoutTitle(value, 24).c_str());
        return;
    }
    if (state.lineOf[index] != 0) {
        state.lineFault = Format("Line %u sets tile %02X again; line %u already set it.", number,
            unsigned(index), state.lineOf[index]);
        return;
    }
    const u64 v = ReadHex(value);
    // Columns and rows are stored in half tiles, levels whole. 000A0602 gives 10 * 0.5 = column 5,
    // 6 * 0.5 = row 3 and level 2. A saturated value gives column 32767.5, which the editing area
    // refuses.
    state.records[index] = { double(u16(v >> 16)) * 0.5, double((v >> 8) & 0xFF) * 0.5, double(v & 0xFF) };
    // Line numbers start at 1, which leaves 0 free to mean that no line set the tile.
    state.lineOf[index] = number;
}

// Why the tiles the lines set are not the tiles 00 to NumTiles - 1, naming the count and the number
// set; empty when they are. A copy cut short or with lines added must not come in as part.
std::string CountMismatch(const KeyValueState& state)
{
    if (!state.countIsNumber)
        return Format("Line %u: \"NumTiles\" is \"%s\", which is no number of tiles in decimal digits.",
            state.countLine, state.countText.c_str());
    const u32 set
        = u32(std::count_if(state.lineOf.begin(), state.lineOf.end(), [](u32 line) { return line != 0; }));
    const long long count = state.count;
    if (count == 0 && set == 0)
        return "The layout holds no tiles (\"NumTiles\" is 0).";
    if (count < 0)
        return Format("\"NumTiles\" is %lld, but the file sets %u tiles.", count, set);
    // With this and the negative case gone, the count fits a u32 and both loops below stay inside
    // lineOf.
    if (count > i64(kMaxLayoutTiles))
        return Format("\"NumTiles\" is %lld, but the file sets %u tiles, and a layout holds at most %u.",
            count, set, kMaxLayoutTiles);
    // Looks for a tile numbered at or above the count. With NumTiles=3 and tiles 00, 01 and 03 the
    // totals agree at 3, so the message names only the stray 03; with 00 to 03 it also says that 4
    // are set.
    for (u32 i = u32(count); i < kMaxLayoutTiles; ++i) {
        if (state.lineOf[i] == 0)
            continue;
        // As many tiles as promised, but not the ones numbered below the count.
        if (set == u32(count))
            return Format("\"NumTiles\" is %lld, but line %u sets tile %02X, beyond that count.", count,
                state.lineOf[i], i);
        return Format("\"NumTiles\" is %lld, but the file sets %u tiles: line %u sets tile %02X, beyond that "
                      "count.",
            count, set, state.lineOf[i], i);
    }
    // No tile lies beyond the count by now, so any mismatch left is a gap below it, and the first
    // gap is named.
    for (u32 i = 0; i < u32(count); ++i) {
        if (state.lineOf[i] == 0)
            return Format(
                "\"NumTiles\" is %lld, but the file sets only %u of those tiles: no line sets tile %02X.",
                count, set, i);
    }
    return {};
}

bool IsUtf8Continuation(char c)
{
    return (u8(c) & 0xC0) == 0x80;
}

// Compares from the last dot on, ignoring case, so "a.LAY" matches ".lay" but "a.lay.bak" does
// not. A path without a dot is compared whole and cannot equal an extension that begins with one.
bool HasExtension(const char* path, const char* extension)
{
    const char* dot = std::strrchr(path, '.');
    return strcasecmp(dot ? dot : path, extension) == 0;
}

} // namespace

std::string CutLayoutTitle(const std::string& text, size_t max)
{
    if (text.size() <= max)
        return text;
    size_t end = max;
    // text[end] is the first byte to be dropped. While it continues a character, that character
    // began earlier and must go whole: with max 63 and a three-byte character at bytes 62 to 64,
    // end steps back to 62.
    while (end > 0 && IsUtf8Continuation(text[end]))
        --end;
    return text.substr(0, end);
}

bool IsInEditingArea(const clLayoutPosition& where)
{
    // The slack is on the upper edges only and is smaller than the file's step of 1/96, so a tile
    // one step past column 20 is still refused. A NaN fails these comparisons and counts as
    // outside.
    return where.column >= 0 && where.column <= kEditorColumns + kAreaSlack && where.row >= 0
        && where.row <= kEditorRows + kAreaSlack && where.level >= 0
        && where.level <= kEditorLevels + kAreaSlack;
}

clLayoutImport ParseKyodaiLayout(const char* text, size_t size)
{
    const size_t mark = SkipByteOrderMark(text, size);
    text += mark;
    size -= mark;
    if (!text || size < sizeof kKyodaiMagic - 1
        || std::memcmp(text, kKyodaiMagic, sizeof kKyodaiMagic - 1) != 0)
        return Refuse("The file does not begin with \"Kyodai\".");
    const size_t firstEnd = LineEnd(text, size, 0);
    if (firstEnd == size)
        return Refuse("The Kyodai file has no line after its first.");

    clLayoutImport result;
    // Skips the line end together with blank lines and leading blanks, so the title begins at the
    // next visible character.
    const size_t titleStart = SkipSpace(text, size, firstEnd);
    const size_t titleEnd = LineEnd(text, size, titleStart);
    std::string title(text + titleStart, titleEnd - titleStart);
    const size_t by = title.find(" by ");
    if (by != std::string::npos)
        title.resize(by);
    result.hasTitle = true;
    result.title = CutLayoutTitle(title);

    const size_t gridStart = SkipSpace(text, size, titleEnd);
    // gridStart is at most size, so the subtraction cannot wrap. Fewer than 5 * 20 * 34 = 3400
    // characters are refused before any is read; what follows the 3400th is ignored.
    if (size - gridStart < kKyodaiCells)
        return Refuse(Format("The Kyodai grid holds %zu of its %zu cells.", size - gridStart, kKyodaiCells));
    for (size_t cell = 0; cell < kKyodaiCells; ++cell) {
        const char c = text[gridStart + cell];
        // Cells run along columns, then rows, then levels. Cell 715 is level 715 / 680 = 1, row 21
        // % 20 = 1 and column 715 % 34 = 1, which becomes column 0.5, row 0.5, level 1. The cells
        // must follow one another directly: a line break among them is refused as a wrong
        // character.
        const size_t level = cell / (kKyodaiRows * kKyodaiColumns);
        const size_t row = cell / kKyodaiColumns % kKyodaiRows;
        const size_t column = cell % kKyodaiColumns;
        if (c != '0' && c != '1') {
            const unsigned shown = u8(c);
            return Refuse(Format("Level %zu, row %zu, column %zu of the Kyodai grid holds the character %u "
                                 "where only 0 or 1 may stand.",
                level, row, column, shown));
        }
        if (c == '0')
            continue;
        if (result.positions.size() == kMaxLayoutTiles)
            return Refuse(Format("The Kyodai grid holds more than %u tiles.", kMaxLayoutTiles));
        // The largest values are column 16.5, row 9.5 and level 4, all inside the editing area, so
        // no IsInEditingArea test is needed here. Enlarging the grid constants could change that.
        result.positions.push_back({ double(column) * 0.5, double(row) * 0.5, double(level) });
    }
    // A tile takes two by two cells: a '1' beside or below another on its level is half over it.
    size_t first = 0, second = 0;
    if (FindOverlap(result.positions, &first, &second)) {
        const clLayoutPosition& a = result.positions[first];
        const clLayoutPosition& b = result.positions[second];
        // Doubling turns tile units back into the grid's own rows and columns, counted from 0, so
        // the player can find the cells.
        return Refuse(
            Format("Level %g of the Kyodai grid holds tiles at row %g, column %g and at row %g, column "
                   "%g, which overlap: a tile takes two rows and two columns of the grid, and each "
                   "tile needs a place of its own.",
                a.level, a.row * 2, a.column * 2, b.row * 2, b.column * 2));
    }
    result.ok = true;
    return result;
}

clLayoutImport ParseKeyValueLayout(const char* text, size_t size)
{
    KeyValueState state;
    u32 number = 0;
    for (size_t at = SkipByteOrderMark(text, size); text && at < size && state.lineFault.empty();) {
        // Line numbers count the line ends passed, so a blank line still counts.
        const size_t start = SkipSpace(text, size, at);
        for (size_t k = at; k < start; ++k)
            number += text[k] == '\n' || (text[k] == '\r' && (k + 1 == size || text[k + 1] != '\n'));
        if (start == size)
            break;
        const size_t end = LineEnd(text, size, start);
        ParseKeyValueLine(std::string(text + start, end - start), number + 1, state);
        // Stops on the line end, not after it, so that the next pass counts it.
        at = end;
    }
    if (!state.lineFault.empty())
        return Refuse(state.lineFault);
    if (!state.sawCount)
        return Refuse("The file has no \"NumTiles\" line.");
    // An empty answer means the count is 1 to 576 and tiles 00 to count - 1 are all set. The loop
    // below relies on both.
    const std::string counted = CountMismatch(state);
    if (!counted.empty())
        return Refuse(counted);
    clLayoutImport result;
    for (u32 i = 0; i < u32(state.count); ++i) {
        const clLayoutPosition& where = state.records[i];
        if (!IsInEditingArea(where))
            return Refuse(
                Format("Line %u: ", state.lineOf[i]) + AreaReason(Format("tile %02X", i).c_str(), where));
        // Pushed in tile order without gaps, so an index from FindOverlap is also the tile number
        // and finds its line in lineOf.
        result.positions.push_back(where);
    }
    size_t first = 0, second = 0;
    if (FindOverlap(result.positions, &first, &second))
        return Refuse(Format("Lines %u and %u: ", state.lineOf[first], state.lineOf[second])
            + OverlapReason(Format("tile %02zX", first).c_str(), Format("tile %02zX", second).c_str(),
                result.positions[first], result.positions[second]));
    result.ok = true;
    return result;
}

clLayoutImport ParseEditorLayoutFile(const u8* bytes, size_t size)
{
    clLayoutHeader header;
    std::vector<clLayoutRecord> records;
    // The size limit comes first so that the cast to u32 loses nothing, and a header that parses
    // means there are at least 72 bytes to subtract below.
    if (size > kMaxImportBytes || !ParseLayoutHeader(bytes, u32(size), &header))
        return Refuse("The file is not a readable layout file.");
    // Taken whole or not at all: records beyond the header's count would be dropped unseen.
    const size_t held = size - kLayoutHeaderSize;
    // For 144 tiles exactly 144 * 96 = 13824 bytes must follow the header. One record more is
    // refused as 145 records, and a few odd bytes as no whole number of them.
    if (held != size_t(header.count) * kLayoutRecordSize) {
        if (held % kLayoutRecordSize != 0)
            return Refuse(Format("The header counts %u tiles, but the file holds %zu bytes of records, "
                                 "which is no whole number of %u-byte records.",
                header.count, held, kLayoutRecordSize));
        return Refuse(Format("The header counts %u tiles, but the file holds %zu records.", header.count,
            held / kLayoutRecordSize));
    }
    if (!ParseLayoutFile(bytes, u32(size), &header, &records))
        return Refuse("The file is not a readable layout file.");
    clLayoutImport result;
    for (u32 i = 0; i < records.size(); ++i) {
        if (!IsInEditingArea(records[i].where))
            return Refuse(AreaReason(Format("Tile %u", i).c_str(), records[i].where));
        result.positions.push_back(records[i].where);
    }
    size_t first = 0, second = 0;
    if (FindOverlap(result.positions, &first, &second))
        return Refuse(OverlapReason(Format("Tile %zu", first).c_str(), Format("tile %zu", second).c_str(),
            result.positions[first], result.positions[second]));
    result.hasTitle = true;
    result.title = header.title;
    result.ok = true;
    return result;
}

// The extension is only a hint: key=value text in a file named ".lay" fails as Kyodai and is then
// accepted by the next reader.
clLayoutImport ImportLayoutData(const u8* bytes, size_t size, const char* path)
{
    if (size > kMaxImportBytes)
        return Refuse(Format("The file is larger than %u bytes.", kMaxImportBytes));
    const char* text = reinterpret_cast<const char*>(bytes);
    clLayoutImport first;
    bool tried = false;
    if (path && HasExtension(path, ".layout")) {
        first = ParseEditorLayoutFile(bytes, size);
        tried = true;
    } else if (path && HasExtension(path, ".lay")) {
        first = ParseKyodaiLayout(text, size);
        tried = true;
    }
    if (first.ok)
        return first;
    clLayoutImport next = ParseKeyValueLayout(text, size);
    // Without a known extension the key=value reader is the first one tried, so its reason is the
    // one kept if all fail.
    if (!tried)
        first = next;
    if (!next.ok)
        next = ParseKyodaiLayout(text, size);
    if (!next.ok)
        next = ParseEditorLayoutFile(bytes, size);
    return next.ok ? next : first;
}
