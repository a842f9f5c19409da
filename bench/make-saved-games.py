#!/usr/bin/env python3
"""Large and hostile saved games of Standard for bench/saved-games.sh.

Usage: bench/make-saved-games.py <output folder> <near-end.vozk>
       bench/make-saved-games.py <output folder> --shuffles <game name> <deal number>

The second file is a sound saved game of a winnable Standard deal near its end, as
`tilvora_dump --game Standard --deal N --winnable --save <file> --leave 2` writes it. It gives:
  shuffles-1m.vozk  its pairs, then shuffles up to a million steps: a history the game can replay
  pairs-1m.vozk     a million pair steps (12 MB), more pairs than any board holds
  claims-17m.vozk   the same header claiming 17 million steps, the file holding one million
  pairs-17m.vozk    17 million pair steps (204 MB), every one in the file
  shuffles-17m.vozk its pairs, then shuffles up to 17 million steps (68 MB)
The second form gives shuffles-1m.vozk and shuffles-17m.vozk of the named game (a puzzle that
shuffles, say "Four Rivers"), shuffles from its deal: a history of one form the game can replay.
"""
import struct
import sys

HEADER = 92
MILLION = 1_000_000
PAIR = struct.pack("<I", 1)
MARKER = struct.pack("<I", 3)


def header(template, count, cursor):
    head = bytearray(template[:HEADER])
    struct.pack_into("<II", head, 76, count, cursor)
    return bytes(head)


def pairs(n):
    # The same pair steps over and over: each write hands the disk a block of them.
    block = b"".join(PAIR + struct.pack("<II", i % 144, (i + 1) % 144) for i in range(144))
    whole, rest = divmod(n, 144)
    return block * whole + block[: rest * 12]


def write(path, *parts):
    with open(path, "wb") as out:
        for part in parts:
            out.write(part)


def shuffles_of(folder, name, number):
    head = bytearray(HEADER)
    head[: len(name)] = name.encode()
    struct.pack_into("<IIIIIII", head, 64, number, 0, 0, 0, 0, 0x564F5A4B, 1)
    for millions in (1, 17):
        n = millions * MILLION
        write(f"{folder}/shuffles-{millions}m.vozk", header(head, n, n), MARKER * n)


def main():
    if len(sys.argv) == 5 and sys.argv[2] == "--shuffles":
        shuffles_of(sys.argv[1], sys.argv[3], int(sys.argv[4]))
        return
    folder, source = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        template = f.read()
    count, cursor = struct.unpack_from("<II", template, 76)
    steps = template[HEADER:HEADER + 12 * count]
    if count != cursor or len(steps) != 12 * count:
        sys.exit("the near-end save must hold only pair steps, all in effect")
    for millions in (1, 17):
        n = millions * MILLION
        write(f"{folder}/shuffles-{millions}m.vozk", header(template, n, n), steps, MARKER * (n - count))
    million = pairs(MILLION)
    write(f"{folder}/pairs-1m.vozk", header(template, MILLION, MILLION), million)
    write(f"{folder}/claims-17m.vozk", header(template, 17 * MILLION, 17 * MILLION), million)
    write(f"{folder}/pairs-17m.vozk", header(template, 17 * MILLION, 17 * MILLION), *([million] * 17))


if __name__ == "__main__":
    main()
