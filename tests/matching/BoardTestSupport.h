// Boards for the matching tests: made from positions by the program's own layout writer, or
// loaded from the shipped layouts of the staged resources folder.
#pragma once

#include "games/matching/clLayout.h"
#include "games/matching/clLayoutFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tilvora::test {

struct ShippedLayout {
    std::string title;
    std::string path; // inside the resources folder
    std::string base; // names the golden files
};

// Every layout the build stages: the standard one first, then those of the "layouts" folder by
// file name. A new table in resources/layouts comes into every test over them by itself.
inline const std::vector<ShippedLayout>& ShippedLayouts()
{
    static const std::vector<ShippedLayout> layouts = [] {
        std::vector<QString> paths = { QStringLiteral("vozk.layout") };
        const QDir folder(QStringLiteral(TILVORA_SHARE_DIR "/layouts"));
        for (const QString& name : folder.entryList({ QStringLiteral("*.layout") }, QDir::Files, QDir::Name))
            paths.push_back(QStringLiteral("layouts/") + name);
        std::vector<ShippedLayout> found;
        for (const QString& path : paths) {
            char title[kLayoutTitleSize + 1] = {};
            u32 kind = 0;
            const std::string full = std::string(TILVORA_SHARE_DIR) + "/" + path.toStdString();
            if (!ReadLayoutHeader(full.c_str(), title, sizeof title, &kind))
                ADD_FAILURE() << path.toStdString() << " has no readable header";
            found.push_back({ title, path.toStdString(), QFileInfo(path).completeBaseName().toStdString() });
        }
        return found;
    }();
    return layouts;
}

inline std::unique_ptr<clLayout> MakeBoard(const std::vector<clLayoutPosition>& positions)
{
    auto board = std::make_unique<clLayout>();
    const std::vector<u8> bytes = EncodeLayoutFile("Test", 0, BuildLayoutRecords(positions));
    if (!board->Initialize() || !board->LoadFromBytes(bytes.data(), u32(bytes.size())))
        ADD_FAILURE() << "the test board does not load";
    return board;
}

inline std::unique_ptr<clLayout> LoadBoard(const std::string& path)
{
    auto board = std::make_unique<clLayout>();
    if (!board->Initialize() || !board->LoadFile(path.c_str()))
        ADD_FAILURE() << path << " does not load";
    return board;
}

inline std::unique_ptr<clLayout> ShippedBoard(const ShippedLayout& layout)
{
    return LoadBoard(std::string(TILVORA_SHARE_DIR) + "/" + layout.path);
}

// Makes the first faces.size() positions present with these faces, the others absent.
inline void SetFaces(clLayout& board, const std::vector<u32>& faces)
{
    for (u32 i = 0; i < board.count; ++i) {
        clTilePiece* tile = board.GetTile(i);
        tile->present = i < faces.size();
        tile->face = i < faces.size() ? faces[i] : 0;
    }
}

inline u32 PresentCount(const clLayout& board)
{
    u32 tiles = 0;
    board.CountTiles(&tiles, nullptr);
    return tiles;
}

} // namespace tilvora::test
