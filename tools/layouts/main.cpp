// Turns the coordinate tables of resources/layouts into ".layout" files with the program's own
// writer: tilvora_layoutgen <resources folder> <table>... ("vozk.table" becomes the standard layout
// in the folder itself, every other table a file of its "layouts" sub-folder).
#include "games/matching/clLayoutFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each argument is read line by line into a fresh Table, which goes whole to WriteLayoutFile, so
// no output is begun before its source has parsed. ParseTable fills the Table and relies on
// ParseColumns and ParseNumber for the coordinates. The first table that fails ends the run with
// status 1, and layouts written before it stay on disk.
struct Table {
    std::string title;
    unsigned flags = 0;
    std::vector<clLayoutPosition> positions;
};

// The whole text must be one number: strtod leaves end at the first character it did not use, so
// "3x" fails. Empty text needs its own test, since end then already stands on the closing zero.
bool ParseNumber(const std::string& text, double* value)
{
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == 0;
}

// "3" or "0.5-11.5": a single column or a run in whole steps.
bool ParseColumns(const std::string& item, std::vector<double>* columns)
{
    // The search starts at index 1 so that a leading minus stays a sign: "-1" is a single column
    // and "-2-3" runs from -2 to 3.
    const size_t dash = item.find('-', 1);
    double from = 0;
    double to = 0;
    if (dash == std::string::npos) {
        if (!ParseNumber(item, &from))
            return false;
        columns->push_back(from);
        return true;
    }
    if (!ParseNumber(item.substr(0, dash), &from) || !ParseNumber(item.substr(dash + 1), &to) || to < from)
        return false;
    // The small allowance keeps rounding from losing the last column. "0.5-11.5" gives twelve
    // columns, while "1-2.5" stops at 2.
    for (double column = from; column <= to + 1e-9; column += 1)
        columns->push_back(column);
    return true;
}

bool ParseTable(const std::string& path, Table* table)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "title") {
            // Skips the blanks after the keyword and takes the rest of the line, so a title may
            // contain spaces.
            std::getline(words >> std::ws, table->title);
            continue;
        }
        if (first == "flags") {
            words >> table->flags;
            continue;
        }
        double level = 0;
        double row = 0;
        std::string rowText;
        words >> rowText;
        if (!ParseNumber(first, &level) || !ParseNumber(rowText, &row)) {
            std::fprintf(stderr, "%s:%d: expected a level and a row\n", path.c_str(), number);
            return false;
        }
        std::vector<double> columns;
        for (std::string item; words >> item;) {
            if (!ParseColumns(item, &columns)) {
                std::fprintf(stderr, "%s:%d: bad column '%s'\n", path.c_str(), number, item.c_str());
                return false;
            }
        }
        // A line names level, row, then columns, but a position is filled as column, row, level.
        // "0 3 1-2 5" adds columns 1, 2 and 5 of row 3 on level 0.
        for (double column : columns)
            table->positions.push_back({ column, row, level });
    }
    // A table without a title is refused even when every line parsed.
    return !table->title.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources folder> <table>...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "layouts");
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        Table table;
        if (!ParseTable(source.string(), &table)) {
            std::fprintf(stderr, "%s: cannot read the table\n", argv[i]);
            return 1;
        }
        const std::string name = source.stem().string() + ".layout";
        const std::filesystem::path target
            = name == "vozk.layout" ? folder / name : folder / "layouts" / name;
        if (!WriteLayoutFile(target.c_str(), table.title.c_str(), u16(table.flags), table.positions)) {
            std::fprintf(stderr, "%s: cannot write\n", target.c_str());
            return 1;
        }
        // Installed for every user: readable by all, unlike the player's own files.
        std::filesystem::permissions(target,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                | std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    }
    return 0;
}
