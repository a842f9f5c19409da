#!/usr/bin/env python3
"""Writes the small picture fixtures of the image tests and the BMP fuzz corpus.

Run from anywhere: python3 tests/make_image_fixtures.py. The pictures are described here as
rows top-down of (red, green, blue[, alpha]) values or palette indices; the tests hold their
own expected pixels, so a fault in this script shows as a failing test, not a silent pass.
"""
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "images")
CORPUS = os.path.join(ROOT, "fuzz", "corpus", "bmp_fuzz")


def bmp(width, height, bits, rows, palette=(), planes=1, compression=0):
    """rows: top-down; each row a list of pixel values already packed for the depth:
    palette indices (1, 4, 8 bits), u16 values (16), (r, g, b) (24) or (r, g, b, a) (32)."""
    stride = ((width * bits + 7) // 8 + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):  # stored bottom-up
        packed = bytearray()
        if bits in (1, 4, 8):
            acc, filled = 0, 0
            for index in row:
                acc = (acc << bits) | index
                filled += bits
                if filled == 8:
                    packed.append(acc)
                    acc, filled = 0, 0
            if filled:
                packed.append(acc << (8 - filled))
        elif bits == 16:
            for v in row:
                packed += struct.pack("<H", v)
        elif bits == 24:
            for r, g, b in row:
                packed += bytes((b, g, r))
        elif bits == 32:
            for r, g, b, a in row:
                packed += bytes((b, g, r, a))
        packed += bytes(stride - len(packed))
        data += packed
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, planes, bits, compression, len(data),
                       2835, 2835, len(palette), 0)
    return header + info + table + bytes(data)


def png(width, height, rows):
    """rows: top-down lists of (r, g, b, a), straight alpha."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def fixtures():
    two = [(0x10, 0x20, 0x30), (0xD0, 0xE0, 0xF0)]
    sixteen = [(i * 16, i * 8, i) for i in range(16)]
    ramp = [(i, 255 - i, i // 2) for i in range(256)]
    ramp[1] = (0x11, 0x22, 0x33)
    return {
        "depth1.bmp": bmp(9, 2, 1, [[1, 0, 0, 0, 0, 0, 0, 0, 1], [0, 1, 1, 0, 0, 0, 0, 0, 0]], two),
        "depth4.bmp": bmp(3, 2, 4, [[0, 15, 1], [7, 8, 2]], sixteen),
        "depth8.bmp": bmp(3, 2, 8, [[1, 0, 255], [128, 1, 2]], ramp),
        "depth16.bmp": bmp(3, 2, 16, [[0x7FFF, 0x001F, 0x7C00], [0x03E0, 0x0000, 0x1234]]),
        "depth24.bmp": bmp(3, 2, 24, [[(255, 0, 255), (255, 255, 255), (0, 0, 0)],
                                      [(1, 2, 3), (255, 0, 254), (0, 0, 255)]]),
        "depth32.bmp": bmp(2, 2, 32, [[(30, 20, 10, 40), (255, 0, 255, 255)],
                                      [(1, 2, 3, 0), (200, 100, 50, 128)]]),
        "translucent.png": png(2, 2, [[(255, 0, 0, 128), (0, 255, 0, 255)],
                                      [(0, 0, 255, 0), (255, 255, 255, 64)]]),
        # Index 200 of a two-entry palette: the entry would lie past the end of the file.
        "palette-past-end.bmp": bmp(1, 1, 8, [[200]], two),
    }


def corpus(files):
    extra = {
        "wide24.bmp": bmp(13, 3, 24, [[(x * 19 % 256, x * 7 % 256, 255 - x) for x in range(13)]] * 3),
        "gradient8.bmp": bmp(5, 5, 8, [[(x + y) % 4 for x in range(5)] for y in range(5)],
                             [(0, 0, 0), (85, 85, 85), (170, 170, 170), (255, 255, 255)]),
        "bitfields32.bmp": bmp(1, 2, 32, [[(9, 8, 7, 6)], [(5, 4, 3, 2)]], compression=3),
    }
    return {name: body for name, body in list(files.items()) + list(extra.items())
            if name.endswith(".bmp") and "past-end" not in name}


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, body in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(body)


if __name__ == "__main__":
    made = fixtures()
    write_all(FIXTURES, made)
    write_all(CORPUS, corpus(made))
