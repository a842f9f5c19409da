// The standard alert presenter: a message box in a modal session that a responder answers.
#include "platform/AlertPresenter.h"
#include "platform/ModalSession.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

// The first test reads a message box from inside its modal session, and the second counts which of
// two nested presenters receives each ShowAlert.
TEST(MessageBoxPresenter, ShowsTheTextsInTheRightStyle)
{
    struct Seen {
        QString title, text, informative;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    } seen;
    // Pushed first, because Present does not return until the box is answered. The values are
    // copied out for checking afterwards.
    platform::PushModalResponder([&seen](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        seen = { box->windowTitle(), box->text(), box->informativeText(), box->icon() };
        // Clicked last, since it ends the session.
        box->button(QMessageBox::Ok)->click();
    });
    platform::MessageBoxPresenter presenter;
    EXPECT_TRUE(presenter.Present({ platform::AlertStyle::Critical, "Tilvora", "Error", "Details" }));
    EXPECT_EQ(seen.title, "Tilvora");
    EXPECT_EQ(seen.text, "Error");
    EXPECT_EQ(seen.informative, "Details");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(platform::ModalResponderCount(), 0);
}

TEST(ScopedAlertPresenter, RestoresThePreviousPresenter)
{
    struct Counting : platform::AlertPresenter {
        // Counts the call and returns true.
        bool Present(const platform::Alert&) override { return ++count > 0; }
        int count = 0;
    } outer, inner;
    platform::ScopedAlertPresenter a(outer);
    {
        platform::ScopedAlertPresenter b(inner);
        platform::ShowAlert({});
    }
    // The inner scope has ended, so this alert goes to outer; otherwise inner would count 2.
    platform::ShowAlert({});
    EXPECT_EQ(inner.count, 1);
    EXPECT_EQ(outer.count, 1);
}
