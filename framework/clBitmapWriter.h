// A clImage as a complete 32-bit BMP file (straight alpha kept), the form of a tile-set sheet.
#pragma once

#include "library/core/clTypes.h"

#include <vector>

class clImage;

// Empty for an image without pixels.
std::vector<u8> BitmapFileBytes(const clImage& image);
