// The library's alerts: their styles, texts and log lines, and the system-error report.
#include "library/core/clAlert.h"

#include "platform/AlertPresenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands in for the real alert window: keeps a copy of each alert in the order shown and answers
// true at once, so no test waits for a user.
class RecordingPresenter : public platform::AlertPresenter {
public:
    bool Present(const platform::Alert& alert) override
    {
        alerts.push_back(alert);
        return true;
    }
    std::vector<platform::Alert> alerts;
};

// The stored error and the status code are globals that outlive a test, so both are cleared before
// each one.
class AlertTest : public testing::Test {
protected:
    void SetUp() override
    {
        gSystemError.reset();
        gSystemErrorCode = 0;
    }

    // Declared before the scope that refers to it: members are destroyed in reverse order, so the
    // scope ends while the presenter still exists.
    RecordingPresenter presenter;
    platform::ScopedAlertPresenter installed { presenter };
};

} // namespace

TEST_F(AlertTest, ErrorMessageIsCriticalAndLogged)
{
    testing::internal::CaptureStderr();
    ErrorMessage("Cannot read tiles.");
    const std::string log = testing::internal::GetCapturedStderr();
    // Searched for rather than compared whole, since the log line may carry more around the text.
    EXPECT_NE(log.find("_ErrorMessage: Cannot read tiles."), std::string::npos);
    // An ASSERT, because the lines below index the first alert.
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].style, platform::AlertStyle::Critical);
    EXPECT_EQ(presenter.alerts[0].message, "Error");
    EXPECT_EQ(presenter.alerts[0].informative, "Cannot read tiles.");
}

TEST_F(AlertTest, AlertMessageIsAWarning)
{
    testing::internal::CaptureStderr();
    AlertMessage("Title", "Text");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("AlertMessage: Title -> Text"), std::string::npos);
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].style, platform::AlertStyle::Warning);
    EXPECT_EQ(presenter.alerts[0].message, "Title");
    EXPECT_EQ(presenter.alerts[0].informative, "Text");
}

TEST_F(AlertTest, SystemErrorFromCodeReportsAndClears)
{
    // No error is stored, so the report has to be built from the status code alone.
    gSystemErrorCode = -43;
    testing::internal::CaptureStderr();
    SystemError();
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].style, platform::AlertStyle::Critical);
    EXPECT_EQ(presenter.alerts[0].message, "System Error");
    EXPECT_TRUE(presenter.alerts[0].informative.contains("-43"));
    EXPECT_NE(log.find("_SystemError: System Error -> "), std::string::npos);
    EXPECT_FALSE(gSystemError.has_value());
    EXPECT_EQ(gSystemErrorCode, 0);

    // The first report cleared both globals, yet a second call still shows an alert, now with
    // status 0.
    SystemError();
    ASSERT_EQ(presenter.alerts.size(), 2u);
    EXPECT_TRUE(presenter.alerts[1].informative.contains("(status 0)"));
}

TEST_F(AlertTest, SystemErrorUsesTheStoredErrorAndBoundsItsText)
{
    platform::Error error = platform::Error::FromErrno(2);
    error.failureReason = "Copy failed";
    error.description = QString(3000, QChar(0x00E9)); // two bytes each in UTF-8
    gSystemError = error;
    // Set beside the stored error to show which one wins: the expected text has no trace of the 7.
    gSystemErrorCode = 7;
    testing::internal::CaptureStderr();
    SystemError();
    // Ends the capture begun above; the log text itself is not tested here.
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].message, "Copy failed");
    // Of 6000 bytes of text, 511 characters of two bytes remain, 1022 bytes, and the cut leaves no
    // half character.
    EXPECT_EQ(presenter.alerts[0].informative, QString(511, QChar(0x00E9)));
    EXPECT_FALSE(gSystemError.has_value());
}
