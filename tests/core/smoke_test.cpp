// The test set-up itself: private folders and a headless application.
#include "support/TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(TestSetup, RunsHeadlessInPrivateFolders)
{
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    const QString home = QString::fromUtf8(std::getenv("HOME"));
    EXPECT_TRUE(home.contains("tilvora-test-"));
    EXPECT_TRUE(QString::fromUtf8(std::getenv("XDG_DATA_HOME")).startsWith(home.section('/', 0, -2)));
}
