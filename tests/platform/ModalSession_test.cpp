// Modal sessions: their own loop, a stop that ends only that loop, and the responder queue.
#include "platform/ModalSession.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ModalSessionTest : public testing::Test {
protected:
    void TearDown() override { platform::ClearModalResponders(); }
};

TEST_F(ModalSessionTest, ResponderSeesTheWindowUpAndItsStopCodeIsReturned)
{
    QWidget window;
    platform::ModalSession session(&window);
    bool visible = false;
    Qt::WindowModality modality = Qt::NonModal;
    platform::PushModalResponder([&](QWidget* up) {
        visible = up == &window && up->isVisible();
        modality = up->windowModality();
        EXPECT_TRUE(platform::ModalSessionRunning());
        EXPECT_TRUE(platform::StopModalSession(up, 7));
    });
    EXPECT_EQ(session.Run(), 7);
    EXPECT_TRUE(visible);
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_FALSE(platform::ModalSessionRunning());
    EXPECT_EQ(platform::ModalResponderCount(), 0);
}

TEST_F(ModalSessionTest, StopEndsOnlyItsOwnLoop)
{
    QWidget outerWindow;
    QWidget innerWindow;
    platform::ModalSession outer(&outerWindow);
    std::vector<std::string> order;
    int innerCode = -2;
    platform::PushModalResponder([&](QWidget*) {
        platform::ModalSession inner(&innerWindow);
        platform::PushModalResponder([&](QWidget*) {
            // The outer session is stopped first; the inner one must keep running.
            outer.Stop(3);
            EXPECT_TRUE(inner.IsRunning());
            order.push_back("inner still running");
            inner.Stop(4);
        });
        innerCode = inner.Run();
        order.push_back("inner returned");
    });
    EXPECT_EQ(outer.Run(), 3);
    EXPECT_EQ(innerCode, 4);
    EXPECT_EQ(order, (std::vector<std::string> { "inner still running", "inner returned" }));
}

TEST_F(ModalSessionTest, WindowDestroyedDuringTheRunEndsIt)
{
    auto window = std::make_unique<QWidget>();
    platform::ModalSession session(window.get());
    platform::PushModalResponder([&](QWidget*) { window.reset(); });
    EXPECT_EQ(session.Run(), -1);
}

TEST_F(ModalSessionTest, StopWithoutARunningSessionIsRefused)
{
    QWidget window;
    EXPECT_FALSE(platform::StopModalSession(&window, 0));
    EXPECT_FALSE(platform::StopModalSession(nullptr, 0));
    platform::ModalSession session(&window);
    session.Stop(0);
    EXPECT_FALSE(session.IsRunning());
}

} // namespace
