#include "platform/XWindowPut.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QSysInfo>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {

namespace {

// A reply of the server, freed as xcb asks; an error in place of the reply is freed too, so
// that it does not reach the event queue as a warning.
template <typename Reply, typename Cookie, typename Fetch>
std::unique_ptr<Reply, decltype(&std::free)> Fetched(xcb_connection_t* connection, Cookie cookie, Fetch fetch)
{
    xcb_generic_error_t* error = nullptr;
    std::unique_ptr<Reply, decltype(&std::free)> reply(fetch(connection, cookie, &error), &std::free);
    std::free(error);
    return reply;
}

std::optional<XPixelLayout> QueryLayout(xcb_connection_t* connection, xcb_window_t window)
{
    const auto attributes = Fetched<xcb_get_window_attributes_reply_t>(connection,
        xcb_get_window_attributes(connection, window), xcb_get_window_attributes_reply);
    const auto geometry = Fetched<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, window), xcb_get_geometry_reply);
    if (!attributes || !geometry)
        return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    XPixelLayout layout;
    layout.depth = geometry->depth;
    layout.leastSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
        if (format.data->depth == layout.depth) {
            layout.bitsPerPixel = format.data->bits_per_pixel;
            layout.scanlinePad = format.data->scanline_pad;
        }
    }
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth)) {
            for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == attributes->visual) {
                    layout.redMask = visual.data->red_mask;
                    layout.greenMask = visual.data->green_mask;
                    layout.blueMask = visual.data->blue_mask;
                    return layout;
                }
            }
        }
    }
    return std::nullopt;
}

// What sending to one X window needs, kept with its QWindow: the layout of its pixels (found
// with two round trips the first time), a graphics context, and the rows of a part packed for
// the request. Found again when the QWindow's X window is made anew.
class XWindowTarget : public QObject {
public:
    XWindowTarget(QWindow& window, xcb_connection_t* connection)
        : QObject(&window)
        , fConnection(connection)
    {
    }
    ~XWindowTarget() override { FreeContext(); }
    XWindowTarget(const XWindowTarget&) = delete;
    XWindowTarget& operator=(const XWindowTarget&) = delete;

    static XWindowTarget& Of(QWindow& window, xcb_connection_t* connection)
    {
        auto* target = window.findChild<XWindowTarget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!target || target->fConnection != connection) {
            delete target;
            target = new XWindowTarget(window, connection); // owned by the window
        }
        target->Follow(xcb_window_t(window.winId()));
        return *target;
    }

    const std::optional<XPixelLayout>& Layout() const { return fLayout; }

    void Send(const QImage& picture, const QRect& part)
    {
        const size_t rowBytes = size_t(part.width()) * 4;
        fRows.resize(rowBytes * size_t(part.height()));
        for (int y = 0; y < part.height(); ++y)
            std::memcpy(fRows.data() + rowBytes * size_t(y), picture.constScanLine(part.top() + y) + qsizetype(part.left()) * 4, rowBytes);
        xcb_put_image(fConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, fWindow, fContext, uint16_t(part.width()), uint16_t(part.height()),
            int16_t(part.x()), int16_t(part.y()), 0, uint8_t(fLayout->depth), uint32_t(fRows.size()), fRows.data());
    }

private:
    void Follow(xcb_window_t window)
    {
        if (window == fWindow)
            return;
        FreeContext();
        fWindow = window;
        fLayout = QueryLayout(fConnection, window);
        if (!fLayout)
            return;
        fContext = xcb_generate_id(fConnection);
        const uint32_t noExposures = 0;
        xcb_create_gc(fConnection, fContext, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }

    void FreeContext()
    {
        // At the program's end the connection may be gone before the window.
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (fContext && x11 && x11->connection() == fConnection)
            xcb_free_gc(fConnection, fContext);
        fContext = 0;
    }

    xcb_connection_t* fConnection;
    xcb_window_t fWindow = 0;
    xcb_gcontext_t fContext = 0;
    std::optional<XPixelLayout> fLayout;
    std::vector<uchar> fRows;
};

} // namespace

std::optional<QList<QRect>> PartsToSend(const XPixelLayout& layout, const QImage& picture, const QRegion& region,
    qsizetype mostBytesARequest)
{
    // The picture's bytes go to the server as they stand, as Qt's own flush sends them: 32-bit
    // pixels in the server's byte order, red, green and blue where the window's visual has them.
    const QImage::Format format = picture.format();
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    const bool hostLeastFirst = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((format != QImage::Format_RGB32 && !premultiplied) || layout.bitsPerPixel != 32 || layout.scanlinePad < 8
        || layout.scanlinePad > 32 || layout.leastSignificantFirst != hostLeastFirst || layout.redMask != 0xff0000
        || layout.greenMask != 0xff00 || layout.blueMask != 0xff)
        return std::nullopt;
    // A 32-bit window shows the alpha channel, which only a premultiplied picture has.
    if (layout.depth != 24 && !(layout.depth == 32 && premultiplied))
        return std::nullopt;
    // Its places and sizes in the server's 16-bit coordinates, its scale whole.
    const qreal ratio = picture.devicePixelRatio();
    const int scale = int(ratio);
    if (scale < 1 || scale != ratio || picture.width() > 32767 || picture.height() > 32767)
        return std::nullopt;
    QList<QRect> parts;
    qsizetype bytes = 0;
    for (const QRect& rect : region) {
        const QRect part = QRect(rect.topLeft() * scale, rect.size() * scale) & picture.rect();
        if (part.isEmpty())
            continue;
        const qsizetype partBytes = qsizetype(part.width()) * part.height() * 4;
        bytes += partBytes;
        if (bytes > kMostBytesByValue || partBytes > mostBytesARequest)
            return std::nullopt;
        parts.append(part);
    }
    return parts;
}

bool PutIntoXWindow(QWindow& window, const QImage& picture, const QRegion& region)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.handle() || xcb_connection_has_error(connection))
        return false;
    XWindowTarget& target = XWindowTarget::Of(window, connection);
    if (!target.Layout())
        return false;
    // The server's longest request, in units of four bytes (asked once by the connection).
    const qsizetype mostBytesARequest = qsizetype(xcb_get_maximum_request_length(connection)) * 4 - qsizetype(sizeof(xcb_put_image_request_t));
    const std::optional<QList<QRect>> parts = PartsToSend(*target.Layout(), picture, region, mostBytesARequest);
    if (!parts)
        return false;
    for (const QRect& part : *parts)
        target.Send(picture, part);
    xcb_flush(connection);
    return true;
}

void FlushWindow(QBackingStore& store, QWindow& window, const QRegion& region)
{
    const QPaintDevice* picture = store.paintDevice();
    if (!picture || picture->devType() != QInternal::Image || !PutIntoXWindow(window, static_cast<const QImage&>(*picture), region))
        store.flush(region, &window);
}

} // namespace platform
