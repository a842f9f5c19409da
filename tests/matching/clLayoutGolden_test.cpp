// Deal numbers are a contract: deals 1, 500000 and 2147483647 of every shipped layout, plain and
// winnable, must give exactly the tiles pinned in tests/fixtures/matching (made by tilvora_dump).
#include "matching/BoardTestSupport.h"

#include "games/matching/clLayout.h"
#include "games/matching/clLayoutDump.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

using namespace tilvora::test;

namespace {

TEST(GoldenDealTest, ShippedLayoutsDealAsPinned)
{
    for (const ShippedLayout& layout : ShippedLayouts()) {
        auto board = ShippedBoard(layout);
        for (u32 deal : { 1u, 500000u, 2147483647u }) {
            for (bool winnable : { false, true }) {
                const std::string name = std::string(layout.base) + "_" + std::to_string(deal)
                    + (winnable ? "_winnable" : "_plain") + ".dump";
                const bool dealtWinnable = DealNumber(*board, deal, winnable);
                const std::string dump = DumpBoard(*board, layout.title.c_str(), deal, dealtWinnable);
                const QByteArray pinned
                    = ReadWholeFile(FixturePath(QString::fromStdString("matching/" + name)));
                ASSERT_FALSE(pinned.isEmpty()) << name << " is missing";
                EXPECT_EQ(dump, pinned.toStdString()) << name;
            }
        }
    }
}

} // namespace
