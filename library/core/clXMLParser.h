// The in-place XML parser: names and values become pointers into the text, ended by zero
// bytes written into it. It stops silently at the first construct it cannot finish.
#pragma once

#include "library/core/clTypes.h"

class clXMLNode;

// Elements nest at most this deep; the parse stops at a deeper one, so that a hostile file
// cannot build a tree whose recursive deletion overflows the stack.
inline constexpr u32 kXMLMaxDepth = 512;
// Nodes and attributes one parse makes at most: a small compressed file that unpacks into
// millions of empty tags would otherwise take gigabytes.
inline constexpr u32 kXMLMaxItems = 1u << 20;

// Builds the tree under root from the terminated text, which must outlive the tree.
void ParseXMLText(char* text, clXMLNode& root);

// Decodes [begin, end) in place: blanks trimmed and collapsed, the six named entities
// replaced. The result is terminated at or before end.
void DecodeXMLText(char* begin, char* end);
