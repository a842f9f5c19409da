// Fuzzes the BMP reader: any bytes handed over as a BMP file block.
#include "library/core/clImage.h"
#include "library/core/clMemory.h"
#include "platform/AlertPresenter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The reader reports refused files in an alert; here nobody is there to dismiss it.
class SilentAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert&) override { return true; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentAlerts silent;
    static platform::ScopedAlertPresenter scope(silent);
    if (size == 0 || size > 1024 * 1024)
        return 0;
    auto* block = new clMemory;
    if (!block->Allocate(u32(size))) {
        delete block;
        return 0;
    }
    std::memcpy(block->data, data, size);
    clImage image;
    if (image.LoadImage(block)) {
        // Reads every pixel of the result, as the display would.
        image.GetCGImage();
        if (i64(image.width) * image.height > 1024 * 1024)
            return 0;
        clImage half(image.width / 2 + 2, image.height / 2 + 2);
        half.DrawFiltered(&image, half.width, half.height, 6);
    }
    return 0;
}
