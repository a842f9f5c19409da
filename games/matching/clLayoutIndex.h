// The layout index: every readable layout file found at start-up, row 0 the standard layout and the
// others sorted by title; rows added later stand at the end.
#pragma once

#include "library/core/clTypes.h"

struct clLayoutCatalogue;

constexpr const char* kStandardLayout = "vozk.layout";
constexpr u32 kMaxLayoutPath = 1023;

// Builds the index from the working folder (the resources folder), its "layouts" sub-folder and the
// data folder; false, with an empty index, when the standard layout does not load.
bool BuildLayoutIndex();
// The same with the data folder given (tests and tools).
bool BuildLayoutIndex(const char* dataFolder);
void FreeLayoutIndex();

u32 GetLayoutCount();
const char* GetLayoutTitle(u32 row);
const char* GetLayoutPath(u32 row);
u32 GetLayoutKind(u32 row);
// A layout of the player's own: its flag bit 0 is clear, whatever its size; false beyond the rows.
bool IsLayoutOwn(u32 row);
// The first row whose title equals the text ignoring case; 0, the standard layout, when none does.
u32 FindLayout(const char* title);

// Adds a row, or retitles the row of the same file (whichever path names it; the row keeps its
// own path); null arguments and paths longer than 1023 characters are ignored. The kind and the
// flag are the file's header's when it reads, so a row follows a file saved over it; the kind
// given serves a file that does not read.
void AddLayout(const char* title, const char* path, u32 kind);
// True only when a new row was appended; its number goes to row.
bool AddLayoutFile(const char* path, u32* row);
bool GrowLayoutIndex(u32 n);
// True when the header reads and the file is not one of the program's own layouts.
bool IsLayoutWritable(const char* path);

// What the game table reads of the index.
const clLayoutCatalogue* LayoutIndexCatalogue();
