// Reads arbitrary bytes as a layout file, asks the board about every tile and draws the game
// list's preview of it.
#include "games/factories/clGameFactories.h"
#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"
#include "shell/clLayoutPreview.h"
#include "shell/clLayoutShapes.h"

#include <QImage>

#include <cstdint>
#include <memory>

// Runs the header parser on its own, then loads the same bytes into a board that is kept between
// inputs. Only a layout the board accepts goes on to the blocking checks and the preview.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0xFFFFFFFFu)
        return 0;
    clLayoutHeader header;
    ParseLayoutHeader(data, u32(size), &header);
    static clLayout board;
    static const bool ready = board.Initialize();
    if (!ready || !board.LoadFromBytes(data, u32(size)))
        return 0;
    // Removes tiles 0, 3, 6 and so on, so that the blocking checks meet gaps as well as
    // neighbours.
    for (u32 i = 0; i < board.count; ++i)
        board.GetTile(i)->present = (i % 3) != 0;
    for (u32 i = 0; i < board.count; ++i)
        board.IsBlocked(board.GetTile(i));
    board.IsEmpty();

    // Built once, at the first accepted layout, and reused for later ones.
    static const std::unique_ptr<clLayoutPreview> preview = [] {
        QImage blank(6, 7, QImage::Format_ARGB32_Premultiplied);
        blank.fill(0xFFFFFFFF);
        return clLayoutPreview::Initialize(nullptr, { 5, 6, 1, 1, blank });
    }();
    clLayoutShape shape;
    ShapeOfBoard(board, &shape);
    preview->ShowShape(shape);
    preview->Render();
    return 0;
}
