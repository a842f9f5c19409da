#!/usr/bin/env python3
"""Writes the small package files of the package fuzz corpus.

Run from anywhere: python3 fuzz/make_package_corpus.py. A package is "ZOLM" and the size of the
chunk area, then chunks of id, size and data, every number little-endian; a four-character
code is stored as the little-endian form of its big-endian value, so its letters reversed.
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus", "package_fuzz")


def code(text):
    return struct.pack("<I", int.from_bytes(text.encode("ascii"), "big"))


def chunk(id, data):
    return code(id) + struct.pack("<I", len(data)) + data


def package(chunks, trailing=b""):
    area = b"".join(chunk(id, data) for id, data in chunks)
    return code("ZOLM") + struct.pack("<I", len(area)) + area + trailing


def tiny_picture(width, height, seed):
    """A width x height block of 32-bit pixels after its two sizes, as a tile chunk carries."""
    pixels = bytes((seed + i * 7) & 0xFF for i in range(width * height * 4))
    return struct.pack("<II", width, height) + pixels


FILES = {
    "tileset.tiles": package([
        ("VERS", struct.pack("<HH", 1, 0)),
        ("TYPE", struct.pack("<I", 1)),
        ("DESC", b"Sample set\0"),
        ("LEVL", struct.pack("<ii", 2, 2)),
        ("TILE", tiny_picture(2, 3, 1)),
        ("TILE", tiny_picture(3, 4, 9)),
    ]),
    "symbols.symbol": package([
        ("SYMB", tiny_picture(2, 2, 3)),
        ("SYMB", tiny_picture(1, 1, 5)),
    ]),
    "repeated.tiles": package([("TILE", b"first"), ("DESC", b"between"), ("TILE", b"second")]),
    "trailing.tiles": package([("TYPE", struct.pack("<I", 2)), ("TILE", b"")], trailing=b"not read"),
    "empty.tiles": package([]),
}


def main():
    os.makedirs(CORPUS, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
