#!/usr/bin/env python3
"""Writes the small tile-set and symbol files of the tile-set fuzz corpus.

Run from anywhere: python3 fuzz/make_tileset_corpus.py. The files are packages (see
make_package_corpus.py) with 'TYPE', 'DESC', 'LEVL', 'TILE' and 'SYMB' chunks whose sheets are
small 32-bit BMP files.
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus", "tileset_fuzz")


def code(text):
    return struct.pack("<I", int.from_bytes(text.encode("ascii"), "big"))


def chunk(id, data):
    return code(id) + struct.pack("<I", len(data)) + data


def package(chunks):
    area = b"".join(chunk(id, data) for id, data in chunks)
    return code("ZOLM") + struct.pack("<I", len(area)) + area


def bmp(width, height, seed):
    pixels = bytes((seed + i * 13) & 0xFF for i in range(width * height * 4))
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def tile(count=42, w=4, h=5, sw=2, sh=3, dx=1, dy=1):
    W, H = w + dx, h + dy
    width = max(count * sw, 2 * W + 2 * H)
    height = sh + max(W, H)
    y = sh
    words = [count, w, h, sw, sh, dx, dy, 1, 1, 0, y, W, y, 2 * W, y, 2 * W + H, y]
    origins = b"".join(struct.pack("<ii", i * sw, 0) for i in range(count))
    return struct.pack("<17I", *words) + origins + bmp(width, height, count)


def symbols(count=20, w=3, h=4):
    origins = b"".join(struct.pack("<ii", i * w, 0) for i in range(count))
    return struct.pack("<iii", count, w, h) + origins + bmp(count * w, h, 7)


LEVEL = ("LEVL", struct.pack("<I", 1000))

FILES = {
    "standard.tiles": package([
        ("TYPE", struct.pack("<I", 1)), ("DESC", b"Fuzz/Sample\0"), LEVEL, ("TILE", tile()),
        ("TILE", tile(w=6, h=8, sw=4, sh=5)),
    ]),
    "abstract.tiles": package([("TYPE", struct.pack("<I", 2)), LEVEL, ("TILE", tile(count=43))]),
    "few.tiles": package([LEVEL, ("TILE", tile(count=41))]),
    "symbols.symbol": package([LEVEL, ("SYMB", symbols()), ("SYMB", symbols(w=5, h=6))]),
}


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
