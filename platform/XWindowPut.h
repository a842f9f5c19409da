// Showing a small part of a window's picture on an X11 display by sending its pixels in the
// request itself. Qt's own flush hands the server the part's place in shared memory, and the
// next drawing into that part first waits for the server to answer a round trip, since the
// part must not be written while the server may still read it: at a clock's ten ticks a second
// that wait woke the program twenty more times a second and doubled its idle cost. A part
// sent by value is the server's once the request is sent, and the next drawing waits for nothing.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRegion>

#include <optional>

class QBackingStore;
class QWindow;

namespace platform {

// How a window's pixels are laid out in the X server's images, as far as sending them matters.
struct XPixelLayout {
    int depth = 0;
    int bitsPerPixel = 0;
    int scanlinePad = 0; // in bits
    bool leastSignificantFirst = false;
    quint32 redMask = 0;
    quint32 greenMask = 0;
    quint32 blueMask = 0;
};

// Larger changes go through shared memory: above about this much, measured on an X server at 60
// frames a second, sending the pixels costs more than the wait.
inline constexpr qsizetype kMostBytesByValue = 128 * 1024;

// The parts of the picture (in its device pixels) that show the region (in the window's own
// pixels), each sent as it stands in one request; nothing when the picture's pixels are not
// laid out as the server's, its scale is not whole, the parts hold more than kMostBytesByValue
// or one holds more than a request to the server may carry (mostBytesARequest).
std::optional<QList<QRect>> PartsToSend(const XPixelLayout& layout, const QImage& picture, const QRegion& region,
    qsizetype mostBytesARequest);

// Sends the region (in the window's own pixels) of the picture the window's backing store
// holds, drawn between its beginPaint and endPaint, to the window's X window. False, with
// nothing sent, off X11 and wherever PartsToSend refuses: Qt's flush must then show it.
bool PutIntoXWindow(QWindow& window, const QImage& picture, const QRegion& region);

// Shows the region (in the window's own pixels) of what was drawn into the window's backing
// store: sent by value where PutIntoXWindow can, through the store's flush otherwise.
void FlushWindow(QBackingStore& store, QWindow& window, const QRegion& region);

} // namespace platform
