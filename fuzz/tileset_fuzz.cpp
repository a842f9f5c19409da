// Fuzzes the tile-set readers: any bytes as a ".tiles" or symbol file, through the catalogue's
// summary, the one-size loaders of tile pictures and symbols, and their rescaling.
#include "framework/clSymbols.h"
#include "framework/clTileSet.h"
#include "framework/clTileSetList.h"
#include "platform/AlertPresenter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

// The BMP reader reports refused files in an alert; here nobody is there to dismiss it.
class SilentAlerts : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert&) override { return true; }
};

std::string TemporaryPath()
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/tileset_fuzz_" + std::to_string(::getpid())
        + ".tiles";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentAlerts silent;
    static platform::ScopedAlertPresenter scope(silent);
    static const std::string path = TemporaryPath();
    if (size > 4 * 1024 * 1024)
        return 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written)
        return 0;

    clTileSetInfo info;
    info.Read(path.c_str());
    clTileSet set;
    for (u32 index = 0; index < 2; ++index) {
        if (set.Load(path.c_str(), index)) {
            set.TileImage(0)->GetCGImage();
            set.RotatedTileImage(set.count - 1)->GetCGImage();
        }
    }
    if (set.count > 0)
        set.Rescale(8, 10);
    clSymbols symbols;
    if (symbols.Load(path.c_str(), 0))
        symbols.Rescale(5, 6);
    std::remove(path.c_str());
    return 0;
}
