#!/usr/bin/env python3
"""Writes the corpus of the puzzle step fuzz target (see fuzz/puzzle_steps_fuzz.cpp for the format).

Run from anywhere: python3 fuzz/make_puzzle_corpus.py. The Wall wins come from the pinned step
lists in tests/fixtures/puzzle.
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus", "puzzle_steps_fuzz")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "puzzle")

RIVERS = {"fourrivers": (0, 144, 1), "foursquare": (3, 48, 1), "fourdeep": (6, 144, 4)}
WALLS = {"greatwall": 7, "hardwall": 8, "easywall": 9}


def header(game, deal, tile_set=0, cursor=0):
    return bytes([game, tile_set]) + struct.pack("<I", deal) + bytes([cursor])


def pair(a, b):
    return bytes([0, a & 0xFF, b & 0xFF, (a >> 8) | ((b >> 8) << 2)])


def marker():
    return bytes([1, 0, 0, 0])


def cell(column, row, level=0):
    return bytes([2, column, row, level])


def generation_order(tiles, layers):
    per_layer = tiles // layers
    steps = b""
    for layer in reversed(range(layers)):
        for p in reversed(range(per_layer // 2)):
            steps += pair(layer * per_layer + 2 * p, layer * per_layer + 2 * p + 1)
    return steps


def wall_win(key):
    steps = b""
    with open(os.path.join(FIXTURES, key + "_win.steps")) as lines:
        for line in lines:
            words = line.split()
            steps += marker() if words == ["shuffle"] else cell(int(words[0]), int(words[1]))
    return steps


def main():
    os.makedirs(CORPUS, exist_ok=True)
    files = {}
    for key, (game, tiles, layers) in RIVERS.items():
        files[key + "_win"] = header(game, 500000) + generation_order(tiles, layers)
    files["fourrivers_ids_past_the_tiles"] = header(0, 9) + pair(200, 201) + pair(575, 574)
    files["riverdeep_shuffles"] = header(4, 77) + marker() + marker() + generation_order(144, 2)[:16]
    for key, game in WALLS.items():
        files[key + "_win"] = header(game, 500000) + wall_win(key)
    files["greatwall_marker_on_empty"] = header(7, 500000) + wall_win("greatwall") + marker()
    files["easywall_short_set"] = header(9, 5, tile_set=3) + cell(0, 5) + marker() + cell(200, 0)
    files["easywall_missing_step"] = header(9, 500000, cursor=1) + wall_win("easywall")
    files["frozen_deal"] = header(7, 2147483647) + marker() + cell(0, 7)
    for name, data in files.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
