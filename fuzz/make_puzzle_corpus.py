#!/usr/bin/env python3
"""Writes the corpus of the puzzle step fuzz target (see fuzz/puzzle_steps_fuzz.cpp for the format).

Run from anywhere: python3 fuzz/make_puzzle_corpus.py. The wall, pairs and stones wins come from the
pinned step lists in tests/fixtures/puzzle, the Pelmanism wins from the pinned dumps.
"""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "fuzz", "corpus", "puzzle_steps_fuzz")
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "puzzle")

RIVERS = {"fourrivers": (0, 144, 1), "foursquare": (3, 48, 1), "fourdeep": (6, 144, 4)}
WALLS = {"greatwall": 7, "hardwall": 8, "easywall": 9, "waterfall": 10, "cumberland": 11}
WALL_PAIRS = 12
PELMANISM = {"pelmanism": 13, "bigpelmanism": 14, "smallpelmanism": 15, "pelmanismpairs": 16}
STONES = {"stones": 17, "loosestones": 18, "freestones": 19, "throwingstones": 20, "smallstones": 21,
          "tinypebbles": 22}


def header(game, deal, tile_set=0, cursor=0):
    return bytes([game, tile_set]) + struct.pack("<I", deal) + bytes([cursor])


def pair(a, b):
    return bytes([0, a & 0xFF, b & 0xFF, (a >> 8) | ((b >> 8) << 2)])


def marker():
    return bytes([1, 0, 0, 0])


def cell(column, row, level=0):
    return bytes([2, column, row, level])


def place(slot, column, row):
    return bytes([3, column, row, slot])


def generation_order(tiles, layers):
    per_layer = tiles // layers
    steps = b""
    for layer in reversed(range(layers)):
        for p in reversed(range(per_layer // 2)):
            steps += pair(layer * per_layer + 2 * p, layer * per_layer + 2 * p + 1)
    return steps


def read_steps(key):
    """The pinned win of a game as fuzz steps, and the deal its first line names (or 500000)."""
    steps = b""
    deal = 500000
    with open(os.path.join(FIXTURES, key + "_win.steps")) as lines:
        for line in lines:
            words = line.split()
            if words[0] == "deal":
                deal = int(words[1])
            elif words[0] == "shuffle":
                steps += marker()
            elif words[0] == "pair":
                steps += pair(int(words[1]), int(words[2]))
            elif words[0] == "place":
                steps += place(int(words[2]), int(words[3]), int(words[4]))
            else:
                steps += cell(*[int(word) for word in words])
    return deal, steps


def wall_win(key):
    return read_steps(key)[1]


def pelmanism_win(key):
    """Every tile of the pinned dump paired with the next of its class."""
    waiting = {}
    steps = b""
    with open(os.path.join(FIXTURES, key + "_500000.dump")) as dump:
        for word in dump.read().split():
            if ":" not in word or word.startswith("#"):
                continue
            number, face = word.split(":")[:2]
            kind = face[0] if face[0] in "FS" else face[:2]
            if kind in waiting:
                steps += pair(waiting.pop(kind), int(number))
            else:
                waiting[kind] = int(number)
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
    files["wallpairs_win"] = header(WALL_PAIRS, 500000) + wall_win("wallpairs")
    files["wallpairs_marker_on_empty"] = files["wallpairs_win"] + marker()
    files["wallpairs_ids_past_the_tiles"] = header(WALL_PAIRS, 3) + pair(200, 201) + marker()
    for key, game in PELMANISM.items():
        files[key + "_win"] = header(game, 500000) + pelmanism_win(key)
    files["pelmanism_keep_twice"] = header(13, 500000, tile_set=1) + pelmanism_win("pelmanism")[:8] * 2
    for key, game in STONES.items():
        deal, steps = read_steps(key)
        files[key + "_win"] = header(game, deal) + steps
    files["stones_frozen_deal"] = header(17, 2147483647, tile_set=3) + place(65, 1, 0) + place(64, 2, 0)
    for name, data in files.items():
        with open(os.path.join(CORPUS, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
