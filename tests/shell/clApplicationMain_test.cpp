// The entry's own answers before any application object exists.
#include "library/core/clApplication.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <string>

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

} // namespace
