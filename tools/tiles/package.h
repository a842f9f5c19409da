// The tile sets and the marker symbols written as packages, every size in one file.
#pragma once

#include "tools/tiles/style.h"

#include <string>

namespace tiles {

bool WriteTileSet(const std::string& path, const char* description, const Style& style);
bool WriteSymbols(const std::string& path);

} // namespace tiles
