// A contact sheet of a tile set: every face of each size, to look at.
#pragma once

namespace tiles {

// Writes <png> with every size of the set and "<png>-<w>x<h>.png" for each; 0 once written.
int WriteContactSheet(const char* tiles, const char* png, int zoom);

} // namespace tiles
