// Whole-pixel geometry values: points, sizes, rectangles and frames in signed 16-bit fields,
// vertical coordinate first. Sums wrap in 16 bits and nothing is clipped or normalised;
// QPointF, QSizeF and QRectF are the platform's double-precision forms.
#pragma once

#include "library/core/clTypes.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace clGeometry {

// Low 16 bits of a 32-bit value, two's complement.
constexpr i16 Cut(i32 value)
{
    return static_cast<i16>(static_cast<u16>(static_cast<u32>(value)));
}

// Truncates toward zero to 32 bits, then keeps the low 16 bits. A double outside the 32-bit
// range (or NaN) gives the integer-indefinite value 0x80000000, as the processor's own
// conversion does, instead of undefined behaviour; its low 16 bits are 0.
constexpr i16 FromDouble(double value)
{
    if (!(value > -2147483649.0 && value < 2147483648.0))
        return 0;
    return Cut(static_cast<i32>(value));
}

constexpr i16 Add(i32 a, i32 b)
{
    return Cut(static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)));
}

constexpr i16 Subtract(i32 a, i32 b)
{
    return Cut(static_cast<i32>(static_cast<u32>(a) - static_cast<u32>(b)));
}

} // namespace clGeometry

struct clPoint {
    i16 v = 0;
    i16 h = 0;

    constexpr clPoint() = default;
    constexpr clPoint(i32 h_, i32 v_)
        : v(clGeometry::Cut(v_))
        , h(clGeometry::Cut(h_))
    {
    }
    constexpr clPoint(double x, double y)
        : v(clGeometry::FromDouble(y))
        , h(clGeometry::FromDouble(x))
    {
    }
    explicit clPoint(const QPointF& p)
        : clPoint(p.x(), p.y())
    {
    }
    clPoint& operator=(const QPointF& p) { return *this = clPoint(p); }

    constexpr void Set(i32 h_, i32 v_) { *this = clPoint(h_, v_); }
    constexpr void SetH(i32 h_) { h = clGeometry::Cut(h_); }
    constexpr void SetV(i32 v_) { v = clGeometry::Cut(v_); }

    constexpr bool operator==(const clPoint&) const = default;
};

struct clSize {
    i16 width = 0;
    i16 height = 0;

    constexpr clSize() = default;
    constexpr clSize(i32 width_, i32 height_)
        : width(clGeometry::Cut(width_))
        , height(clGeometry::Cut(height_))
    {
    }
    constexpr clSize(double w, double h)
        : width(clGeometry::FromDouble(w))
        , height(clGeometry::FromDouble(h))
    {
    }
    explicit clSize(const QSizeF& s)
        : clSize(s.width(), s.height())
    {
    }
    clSize& operator=(const QSizeF& s) { return *this = clSize(s); }

    constexpr void Set(i32 width_, i32 height_) { *this = clSize(width_, height_); }
    constexpr void SetWidth(i32 width_) { width = clGeometry::Cut(width_); }
    constexpr void SetHeight(i32 height_) { height = clGeometry::Cut(height_); }

    constexpr bool operator==(const clSize&) const = default;
};

struct clRect {
    i16 top = 0;
    i16 left = 0;
    i16 bottom = 0;
    i16 right = 0;

    constexpr clRect() = default;
    constexpr clRect(i32 left_, i32 top_, i32 right_, i32 bottom_)
        : top(clGeometry::Cut(top_))
        , left(clGeometry::Cut(left_))
        , bottom(clGeometry::Cut(bottom_))
        , right(clGeometry::Cut(right_))
    {
    }
    constexpr clRect(const clPoint& topLeft, const clPoint& bottomRight)
        : clRect(topLeft.h, topLeft.v, bottomRight.h, bottomRight.v)
    {
    }
    constexpr clRect(const clPoint& origin, const clSize& size)
        : clRect(
            origin.h, origin.v, clGeometry::Add(origin.h, size.width), clGeometry::Add(origin.v, size.height))
    {
    }
    // The far edges are sums of the truncated parts: right = trunc(x) + trunc(width).
    explicit clRect(const QRectF& r)
        : clRect(clPoint(r.x(), r.y()), clSize(r.width(), r.height()))
    {
    }
    clRect& operator=(const QRectF& r) { return *this = clRect(r); }

    constexpr void Set(i32 left_, i32 top_, i32 right_, i32 bottom_)
    {
        *this = clRect(left_, top_, right_, bottom_);
    }
    constexpr void SetTopLeft(i32 left_, i32 top_)
    {
        left = clGeometry::Cut(left_);
        top = clGeometry::Cut(top_);
    }
    constexpr void SetTopLeft(const clPoint& p) { SetTopLeft(p.h, p.v); }
    constexpr void SetBottomRight(i32 right_, i32 bottom_)
    {
        right = clGeometry::Cut(right_);
        bottom = clGeometry::Cut(bottom_);
    }
    constexpr void SetBottomRight(const clPoint& p) { SetBottomRight(p.h, p.v); }
    constexpr void SetLeft(i32 value) { left = clGeometry::Cut(value); }
    constexpr void SetTop(i32 value) { top = clGeometry::Cut(value); }
    constexpr void SetRight(i32 value) { right = clGeometry::Cut(value); }
    constexpr void SetBottom(i32 value) { bottom = clGeometry::Cut(value); }

    constexpr i16 GetWidth() const { return clGeometry::Subtract(right, left); }
    constexpr i16 GetHeight() const { return clGeometry::Subtract(bottom, top); }

    constexpr bool operator==(const clRect&) const = default;
};

// A rectangle kept in two forms at once: every setter rewrites all of rect from origin and
// size, so a rect written by hand is repaired by the next setter.
struct clFrame {
    clPoint origin;
    clSize size;
    clRect rect;

    constexpr clFrame() = default;
    constexpr clFrame(i32 x, i32 y, i32 width, i32 height) { Set(x, y, width, height); }
    constexpr clFrame(i32 x, i32 y, const clSize& s) { Set(x, y, s); }
    constexpr clFrame(const clPoint& o, i32 width, i32 height) { Set(o, width, height); }
    constexpr clFrame(const clPoint& o, const clSize& s) { Set(o, s); }
    constexpr explicit clFrame(const clRect& r) { Set(r); }
    explicit clFrame(const QRectF& r) { Set(r); }
    constexpr clFrame& operator=(const clRect& r)
    {
        Set(r);
        return *this;
    }
    clFrame& operator=(const QRectF& r)
    {
        Set(r);
        return *this;
    }

    constexpr void Set(i32 x, i32 y, i32 width, i32 height) { Set(clPoint(x, y), clSize(width, height)); }
    constexpr void Set(i32 x, i32 y, const clSize& s) { Set(clPoint(x, y), s); }
    constexpr void Set(const clPoint& o, i32 width, i32 height) { Set(o, clSize(width, height)); }
    constexpr void Set(const clPoint& o, const clSize& s)
    {
        origin = o;
        size = s;
        Derive();
    }
    constexpr void Set(const clRect& r) { Set(clPoint(r.left, r.top), clSize(r.GetWidth(), r.GetHeight())); }
    void Set(const QRectF& r) { Set(clPoint(r.x(), r.y()), clSize(r.width(), r.height())); }

    constexpr void SetOrigin(i32 x, i32 y) { Set(clPoint(x, y), size); }
    constexpr void SetOrigin(const clPoint& o) { Set(o, size); }
    constexpr void SetH(i32 x) { SetOrigin(x, origin.v); }
    constexpr void SetV(i32 y) { SetOrigin(origin.h, y); }
    constexpr void SetSize(i32 width, i32 height) { Set(origin, clSize(width, height)); }
    constexpr void SetSize(const clSize& s) { Set(origin, s); }
    constexpr void SetWidth(i32 width) { SetSize(width, size.height); }
    constexpr void SetHeight(i32 height) { SetSize(size.width, height); }

    // rect is not compared: it follows from origin and size.
    constexpr bool operator==(const clFrame& other) const
    {
        return origin == other.origin && size == other.size;
    }
    constexpr bool operator==(const clRect& r) const
    {
        return origin.h == r.left && origin.v == r.top && size.width == r.GetWidth()
            && size.height == r.GetHeight();
    }

    // The platform form, each field widened exactly.
    void GetQRectF(QRectF& r) const { r.setRect(origin.h, origin.v, size.width, size.height); }

private:
    constexpr void Derive() { rect = clRect(origin, size); }
};
