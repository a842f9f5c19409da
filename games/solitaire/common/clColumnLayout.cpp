// The fanned-column layout.
#include "games/solitaire/common/clColumnLayout.h"

// Places a column in one pass, writing each tile's row and level before deciding whether that tile
// ends its row.
void LayoutColumn(std::span<const bool> faceDown, u32 openEntry, const clColumnLayoutRule& rule,
    std::span<clColumnPlace> out)
{
    const u32 count = u32(faceDown.size() < out.size() ? faceDown.size() : out.size());
    u32 row = 0;
    u32 level = 0;
    bool firstFaceUpSeen = false;
    for (u32 i = 0; i < count; ++i) {
        out[i] = { row, level };
        bool newRow = level + 1 == rule.levels;
        if (faceDown[i]) {
            newRow = newRow || (i + 1 < count && !faceDown[i + 1]);
        } else {
            const bool first = !firstFaceUpSeen;
            firstFaceUpSeen = true;
            // Every tile still to come can have a row of its own within the column's rows.
            const bool restFits = row + (count - 1 - i) < rule.rows;
            // With 9 rows and 10 face-up tiles, entry 0 stands alone, entry 1 fails restFits (1 +
            // 8) and shares row 1 with entry 2, which passes (1 + 7); the last tile lands in row
            // 8.
            newRow = newRow || (first && rule.firstFaceUpAlone) || restFits || i == openEntry || i + 1 == openEntry;
        }
        if (newRow) {
            ++row;
            level = 0;
        } else {
            ++level;
        }
    }
}
