// Small helpers of the image tests: pixels as 0xAARRGGBB values.
#pragma once

#include "library/core/clImage.h"
#include "platform/AlertPresenter.h"

#include <QStringList>
#include <vector>

namespace tilvora::test {

inline u32 ArgbAt(const clImage& image, i32 x, i32 y)
{
    const u8* p = image.PixelAt(x, y);
    return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3];
}

inline void SetArgb(clImage& image, i32 x, i32 y, u32 argb)
{
    u8* p = image.PixelAt(x, y);
    p[0] = u8(argb >> 24);
    p[1] = u8(argb >> 16);
    p[2] = u8(argb >> 8);
    p[3] = u8(argb);
}

// Every pixel of the image, rows top-down.
inline std::vector<u32> AllPixels(const clImage& image)
{
    std::vector<u32> all;
    for (i32 y = 0; y < image.height; ++y)
        for (i32 x = 0; x < image.width; ++x)
            all.push_back(ArgbAt(image, x, y));
    return all;
}

// Each pixel tells where it is: alpha 255, red x, green y, blue 7.
inline void FillWithCoordinates(clImage& image)
{
    for (i32 y = 0; y < image.height; ++y)
        for (i32 x = 0; x < image.width; ++x)
            SetArgb(image, x, y, 0xFF000007u | u32(x & 0xFF) << 16 | u32(y & 0xFF) << 8);
}

// Records the texts of the alerts shown while it lives, instead of showing them.
class RecordedAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        texts.append(alert.informative);
        return true;
    }
    QStringList texts;

private:
    platform::ScopedAlertPresenter fScope { *this };
};

} // namespace tilvora::test
