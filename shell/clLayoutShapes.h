// What the layout preview reads of a layout file: the positions of its tiles and its extent.
// The board class lives with the tile-matching games, above the shell, which installs the
// reader at start-up; without one no layout is drawn.
#pragma once

#include "library/core/clTypes.h"

#include <functional>
#include <string>
#include <vector>

struct clLayoutShape {
    struct Place {
        double column = 0;
        double row = 0;
        double layer = 0;
    };
    u32 columns = 0;
    u32 rows = 0;
    u32 depth = 0;
    std::vector<Place> tiles; // in the layout's order
};

// Answers false for a file that cannot be read as a layout; never touches the display.
using clLayoutShapeReader = std::function<bool(const char* path, clLayoutShape* shape)>;
void SetLayoutShapeReader(clLayoutShapeReader reader);
bool ReadLayoutShape(const char* path, clLayoutShape* shape);

// Adds a layout file to the layout index (installed beside the reader); the new row's title
// goes to title. False when nothing was added.
using clLayoutFileAdder = std::function<bool(const char* path, std::string* title)>;
void SetLayoutFileAdder(clLayoutFileAdder adder);
bool AddLayoutToIndex(const char* path, std::string* title);
