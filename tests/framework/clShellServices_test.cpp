// The shell services with nothing installed answer as a cancelled player: no to a question,
// nothing chosen in a panel or sheet, the end dialog closed and the stuck sheet resigned; the
// services installed take over, and uninstalling them brings the "no" back.
#include "framework/clShellServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class YesShell : public clShellServices {
public:
    bool Ask(const char*) override { return true; }
    Choice StuckSheet(bool, const char*) override { return kUndo; }
};

TEST(ShellServicesTest, WithoutServicesEveryAnswerIsNoAndInstalledOnesTakeOver)
{
    SetShellServices(nullptr);
    char path[8] = "kept";
    u32 number = 7;
    EXPECT_FALSE(ShellServices().Ask("Do you want to resign the current game?"));
    EXPECT_FALSE(ShellServices().ChooseDeal(&number));
    EXPECT_FALSE(ShellServices().ChooseOpenFile(path, sizeof path));
    EXPECT_FALSE(ShellServices().ChooseSaveFile("a.vozk", path, sizeof path));
    EXPECT_FALSE(ShellServices().IsCommandKeyDown());
    EXPECT_EQ(ShellServices().StuckSheet(true, nullptr), clGameChoices::kResign);
    EXPECT_EQ(number, 7u);
    EXPECT_STREQ(path, "kept");

    SetShellServices(std::make_shared<YesShell>());
    EXPECT_TRUE(ShellServices().Ask("?"));
    EXPECT_EQ(ShellServices().StuckSheet(true, nullptr), clGameChoices::kUndo);
    EXPECT_FALSE(ShellServices().ChooseDeal(&number)) << "a service it leaves out still answers no";
    EXPECT_NE(InstalledShellServices(), nullptr);

    SetShellServices(nullptr);
    EXPECT_FALSE(ShellServices().Ask("?"));
    EXPECT_EQ(InstalledShellServices(), nullptr);
}

} // namespace
