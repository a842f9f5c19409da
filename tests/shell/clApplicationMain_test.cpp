// The entry's own answers before any application object exists.
#include "library/core/clApplication.h"

#include "shell/clRunHooks.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Asked for help, the program says how to call it and ends, without a display or settings.
TEST(ApplicationMain, HelpTellsHowToCallTheProgramAndEndsWithZero)
{
    for (const char* option : { "--help", "-h" }) {
        SCOPED_TRACE(option);
        std::string program = "tilvora";
        std::string file = "/x/a.vozk";
        std::string asked = option;
        char* argv[] = { program.data(), file.data(), asked.data(), nullptr };
        bool made = false;
        testing::internal::CaptureStdout();
        const int result = gApplication.Main(3, argv, [&made](int&, char**) -> std::unique_ptr<QCoreApplication> {
            made = true;
            return nullptr;
        });
        const std::string told = testing::internal::GetCapturedStdout();
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(made);
        EXPECT_EQ(told.rfind("Usage: tilvora [FILE]...\n", 0), 0u) << told;
        for (const char* kind : { ".vozk", ".vozkc", ".tiles", "already running" })
            EXPECT_NE(told.find(kind), std::string::npos) << kind;
    }
}

// An option the program does not know is refused by name before anything else, so that a running
// program never takes it for a file; the toolkit's own options, and names after "--", pass.
TEST(ApplicationMain, AnUnknownOptionIsRefusedByNameWithTheUsage)
{
    const struct {
        std::vector<std::string> arguments;
        const char* refused; // null: the start goes on
    } cases[] = {
        { { "--bogus" }, "--bogus" },
        { { "/x/a.vozk", "-x" }, "-x" },
        { { "-platform", "offscreen", "--bogus=1" }, "--bogus=1" },
        { { "-" }, "-" },
        { { "-platform", "offscreen", "-reverse", "/x/a.vozk" }, nullptr },
        { { "--", "-a.vozk", "--bogus" }, nullptr },
        { { "-style", "--bogus" }, nullptr }, // the style's name
    };
    for (const auto& each : cases) {
        std::vector<std::string> words = { "tilvora" };
        words.insert(words.end(), each.arguments.begin(), each.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        SCOPED_TRACE(words[1]);
        argv.push_back(nullptr);
        bool made = false;
        bool handedOver = false;
        // A start that goes on finds a program running and ends there.
        SetRunHooks(clRunHooks { [&handedOver] {
                                    handedOver = true;
                                    return std::optional<int>(0);
                                },
            {} });
        testing::internal::CaptureStderr();
        const int result = gApplication.Main(int(words.size()), argv.data(),
            [&made](int&, char**) -> std::unique_ptr<QCoreApplication> {
                made = true;
                return nullptr;
            });
        const std::string told = testing::internal::GetCapturedStderr();
        SetRunHooks({});
        if (each.refused) {
            EXPECT_EQ(result, 2);
            EXPECT_FALSE(made);
            EXPECT_FALSE(handedOver);
            EXPECT_NE(told.find(std::string("\u201c") + each.refused + "\u201d"), std::string::npos) << told;
            EXPECT_NE(told.find("Usage: tilvora [FILE]..."), std::string::npos) << told;
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(handedOver);
            EXPECT_EQ(told, "");
        }
    }
}

} // namespace
