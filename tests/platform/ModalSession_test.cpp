// Modal sessions: their own loop, a stop that ends only that loop, and the responder queue.
#include "platform/ModalSession.h"

#include "platform/RunLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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

// Asked to end from outside while an alert is up: the alert goes, and so does the window its
// caller shows next before the loop is back; once the loop has turned, windows run again.
TEST_F(ModalSessionTest, AbandonedSessionsKeepTheNextOneFromHoldingTheLoop)
{
    QWidget alert;
    QWidget next;
    platform::ModalSession first(&alert);
    // Only so that a window nobody ends fails the test instead of holding it.
    QTimer::singleShot(10000, &next, [&next] { platform::StopModalSession(&next, 1); });
    platform::PushModalResponder([](QWidget*) { platform::AbandonModalSessions(); });
    EXPECT_EQ(first.Run(), platform::ModalSession::Abandoned);
    platform::ModalSession second(&next);
    platform::PushModalResponder([](QWidget* up) { platform::StopModalSession(up, 5); });
    EXPECT_EQ(second.Run(), platform::ModalSession::Abandoned);
    EXPECT_FALSE(next.isVisible());

    platform::RunFor(10);
    platform::ModalSession later(&next);
    EXPECT_EQ(later.Run(), 5);
}

TEST_F(ModalSessionTest, WindowDestroyedDuringTheRunEndsIt)
{
    auto window = std::make_unique<QWidget>();
    platform::ModalSession session(window.get());
    platform::PushModalResponder([&](QWidget*) { window.reset(); });
    EXPECT_EQ(session.Run(), -1);
}

struct HideCase {
    const char* what;
    std::function<void(QDialog&)> act;
    int code;
};

TEST_F(ModalSessionTest, WindowHiddenBehindItsBackEndsTheRunUnanswered)
{
    constexpr int kStillRunning = 99;
    const HideCase cases[] = {
        { "hidden", [](QDialog& w) { w.hide(); }, platform::ModalSession::Abandoned },
        { "accepted by itself", [](QDialog& w) { w.accept(); }, platform::ModalSession::Abandoned },
        { "rejected by itself", [](QDialog& w) { w.reject(); }, platform::ModalSession::Abandoned },
        { "hidden, then stopped", [](QDialog& w) {
             w.hide();
             platform::StopModalSession(&w, 0);
         },
            0 },
        { "hidden and shown again", [](QDialog& w) {
             w.hide();
             w.show();
         },
            kStillRunning },
        { "minimised", [](QDialog& w) { w.showMinimized(); }, kStillRunning },
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog window;
        platform::ModalSession session(&window);
        platform::PushModalResponder([&](QWidget*) {
            c.act(window);
            // Ends a run that the act left going, so that the case fails instead of hanging.
            QTimer::singleShot(100, &window, [&] { session.Stop(kStillRunning); });
        });
        EXPECT_EQ(session.Run(), c.code);
        EXPECT_FALSE(session.IsRunning());
    }
}

// A sheet has the keyboard while it runs, and once it is gone the window below has it again: a
// bare X server gives it to nobody, and the menus' keys would do nothing until a click.
TEST_F(ModalSessionTest, TheKeyboardGoesBackToTheWindowBelowOnceTheSessionEnds)
{
    const auto activeIs = [](const QWidget* window) {
        return platform::WaitUntil([window] { return QApplication::activeWindow() == window; }, 10, 3000);
    };
    QWidget below;
    below.resize(320, 200);
    below.show();
    below.activateWindow();
    ASSERT_TRUE(activeIs(&below));
    QWidget sheet(&below, Qt::Dialog);
    sheet.resize(120, 60);
    platform::ModalSession session(&sheet);
    bool sheetHadIt = false;
    platform::PushModalResponder([&](QWidget* up) {
        sheetHadIt = activeIs(up);
        up->hide();
        platform::StopModalSession(up, 0);
    });
    EXPECT_EQ(session.Run(), 0);
    EXPECT_TRUE(sheetHadIt);
    EXPECT_TRUE(activeIs(&below));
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
