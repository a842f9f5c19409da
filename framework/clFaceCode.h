// Short text codes of the tile faces, for the position dumps of every game family.
#pragma once

#include "library/core/clTypes.h"

#include <string>

// Two characters a face: "1a".."9c" for the three suits, "D1".."D3", "W1".."W4", "F1".."F4",
// "S1".."S4"; "??" for a number that is no face.
std::string FaceCode(u32 face);
