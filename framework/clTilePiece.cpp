// The tile record's position.
#include "framework/clTilePiece.h"

void clTilePiece::SetPosition(double newColumn, double newRow, double newLayer)
{
    // A negated comparison also refuses NaN, which no board position can be.
    if (!(newColumn >= 0 && newRow >= 0 && newLayer >= 0))
        return;
    column = newColumn;
    row = newRow;
    layer = newLayer;
}

bool clTilePiece::GetPosition(double* outColumn, double* outRow, double* outLayer) const
{
    if (outColumn)
        *outColumn = column;
    if (outRow)
        *outRow = row;
    if (outLayer)
        *outLayer = layer;
    return present;
}
