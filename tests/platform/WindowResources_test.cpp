// The window-resource loader: names, damaged files, our widget classes and the properties.
#include "platform/WindowResources.h"

#include "platform/Folders.h"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class WindowResourcesTest : public testing::Test {
protected:
    void SetUp() override
    {
        fSaved = QDir::currentPath();
        QDir::setCurrent(tilvora::test::FixturePath(QString()));
    }
    void TearDown() override { QDir::setCurrent(fSaved); }

private:
    QString fSaved;
};

TEST_F(WindowResourcesTest, RefusesNamesThatAreNotPlainStemsAndFilesThatAreNotResources)
{
    for (const char* name : { "", "../ui/Basic", "ui/Basic", "Basic.ui", "Ba sic", "/etc/passwd", "Missing",
             "Damaged", "Garbage", "UnknownClass" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::LoadWindowResource(QString::fromUtf8(name)), nullptr);
    }
}

TEST_F(WindowResourcesTest, LoadsOurWidgetClassesAndTheDynamicProperties)
{
    auto window = platform::LoadWindowResource(QStringLiteral("Basic"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), QStringLiteral("Basic"));
    QWidget* stepper = window->findChild<QWidget*>(QStringLiteral("stepper"));
    ASSERT_NE(stepper, nullptr);
    EXPECT_STREQ(stepper->metaObject()->className(), "platform::Stepper");

    auto* press = window->findChild<QPushButton*>(QStringLiteral("press"));
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(
        platform::ResourceText(press, platform::ResourceProperty::Action), QStringLiteral("ButtonPressed:"));
    EXPECT_EQ(platform::ResourceTag(press), 7);
    EXPECT_EQ(platform::ResourceTag(window.get(), -1), -1);
    EXPECT_EQ(platform::ResourceText(window.get(), platform::ResourceProperty::WindowDelegate),
        QStringLiteral("owner"));
    EXPECT_TRUE(platform::ResourceText(press, platform::ResourceProperty::Columns).isEmpty());
}

TEST(ShippedWindowResources, EveryOneLoads)
{
    const QString saved = QDir::currentPath();
    QDir::setCurrent(platform::ResourcesFolder());
    const QStringList names = QDir(QStringLiteral("ui")).entryList({ QStringLiteral("*.ui") }, QDir::Files);
    for (const QString& file : names) {
        const QString name = file.chopped(3);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(platform::IsValidResourceName(name));
        auto window = platform::LoadWindowResource(name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->objectName(), name);
    }
    QDir::setCurrent(saved);
}

TEST(DisposeWindow, DefersTheDeleteWhileOneOfTheWindowsHandlersRuns)
{
    QPointer<QWidget> busy = new QWidget;
    {
        platform::HandlerScope handler(busy);
        platform::DisposeWindow(busy);
        EXPECT_NE(busy, nullptr);
        EXPECT_TRUE(busy->isHidden());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(busy, nullptr);

    QPointer<QWidget> idle = new QWidget;
    platform::DisposeWindow(idle);
    EXPECT_EQ(idle, nullptr);
}

} // namespace
