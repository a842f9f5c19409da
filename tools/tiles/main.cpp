// Draws the program's own tile sets and marker symbols and writes them as packages:
//   tilvora_tilegen <resources folder>        vozk.tiles, tilesets/contrast.tiles, vozk.symbol
//   tilvora_tilegen --contact <tiles> <png> [zoom]   every face of each size of a set, to look at
#include "tools/tiles/contact.h"
#include "tools/tiles/package.h"
#include "tools/tiles/style.h"

#include <QDir>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--contact") == 0)
        return tiles::WriteContactSheet(argv[2], argv[3], argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tilvora_tilegen <resources folder> | --contact <tiles> <png> [zoom]\n");
        return 2;
    }
    const std::string folder = argv[1];
    QDir().mkpath(QString::fromStdString(folder + "/tilesets"));
    const bool written = tiles::WriteTileSet(folder + "/vozk.tiles", "Porcelain", tiles::kPorcelain)
        && tiles::WriteTileSet(folder + "/tilesets/contrast.tiles", "High Contrast", tiles::kContrast)
        && tiles::WriteSymbols(folder + "/vozk.symbol");
    if (!written) {
        std::fprintf(stderr, "tilvora_tilegen: cannot write the tile sets into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
