// The Help Center's links, the help window's pages and links.
#include "ShellFixture.h"

#include "shell/clHelpCenter.h"
#include "shell/clHelpWindow.h"

#include <QTextBrowser>
#include <QUrl>

using namespace shelltest;

namespace {

// Each button is clicked inside a single modal run, and the links it opened are gathered in two
// lists, web and mail addresses in urls and help pages in anchors. Both are compared whole
// afterwards, so a missing, extra or misplaced opening fails the test.
TEST_F(ShellTest, HelpCenterLinksStayOpenAndOpenTheirPages)
{
    const struct {
        const char* outlet;
        const char* url; // empty: a help page
        const char* anchor;
    } links[] = {
        { "logo", nullptr, "index" },
        { "website", "http://www.tilvora.invalid/index.html?u280Md1", nullptr },
        { "tilesets", nullptr, "tiles" },
        { "email", nullptr, "mail" },
        { "contact", nullptr, "mail" },
        { "download", "http://www.tilvora.invalid/latest280M.html?u280Md1", nullptr },
        { "newsletter", "http://www.tilvora.invalid/newsletter.html?u280Md1", nullptr },
        { "support", "mailto:support@tilvora.example", nullptr },
        { "help", nullptr, "index" },
        { "rules", nullptr, "games" },
        { "features", nullptr, "introduction" },
        { "mail", nullptr, "mail" },
    };
    QStringList anchors;
    bool stayedOpen = true;
    // The responder must be pushed before ShowHelpCenter, which hands it the window. An ASSERT in
    // it leaves only the lambda, not the test.
    platform::PushModalResponder([&](QWidget* window) {
        for (const auto& link : links) {
            auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(link.outlet));
            ASSERT_NE(button, nullptr) << link.outlet;
            button->click();
            // Once false this stays false, so a link that closes the window is still noticed after
            // later clicks.
            stayedOpen = stayedOpen && window->isVisible();
            // Without a browser nothing is appended, and the shorter list fails the comparison
            // below instead of a null pointer being followed.
            if (link.anchor && clHelpWindow::Browser())
                anchors << clHelpWindow::Browser()->property("tilvoraAnchor").toString();
        }
        auto* check = window->findChild<QAbstractButton*>(QStringLiteral("check"));
        EXPECT_TRUE(check->isChecked());
        EXPECT_FALSE(check->isEnabled());
        window->findChild<QAbstractButton*>(QStringLiteral("play"))->click();
    });
    gInterface.ShowHelpCenter();
    // Zero shows that the responder was used up, so the checks inside it did run.
    EXPECT_EQ(platform::ModalResponderCount(), 0);
    EXPECT_TRUE(stayedOpen);
    QStringList expected;
    for (const auto& link : links) {
        if (link.url)
            expected << QString::fromLatin1(link.url);
    }
    EXPECT_EQ(urls, expected);
    // Eight of the twelve links open a page; email, contact and mail share one, hence "mail" three
    // times.
    EXPECT_EQ(anchors, (QStringList { "index", "tiles", "mail", "mail", "index", "games", "introduction", "mail" }));
    // Play ended the Help Center, not the page the player opened from it.
    Settle();
    ASSERT_NE(clHelpWindow::Browser(), nullptr);
    EXPECT_TRUE(clHelpWindow::Browser()->isVisible());
    // With no parent, the help window is not destroyed along with the Help Center.
    EXPECT_EQ(clHelpWindow::Browser()->parentWidget(), nullptr);
    EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QStringLiteral("mail"));
    clHelpWindow::CloseWindow();
}

TEST_F(ShellTest, HelpPagesComeFromTheHelpFolderAndMissingOnesSayNotAvailable)
{
    const struct {
        const char* anchor;
        const char* path;
    } names[] = {
        { "games", "help/games.html" }, { "sea-towers_2", "help/sea-towers_2.html" }, { "../etc/passwd", "" },
        { "a/b", "" }, { "", "" }, { "x.html", "" },
    };
    // Letters, digits, hyphens and underscores pass; a slash, a dot or an empty name gives an
    // empty path.
    for (const auto& n : names)
        EXPECT_EQ(clHelpWindow::PagePath(QString::fromLatin1(n.anchor)), QString::fromLatin1(n.path)) << n.anchor;

    clHelpWindow::Open("no-such-page");
    ASSERT_NE(clHelpWindow::Browser(), nullptr);
    EXPECT_TRUE(clHelpWindow::Browser()->toPlainText().contains(QStringLiteral("not available")));
    // Links to the web leave through the browser of the user; links into other folders go nowhere.
    emit clHelpWindow::Browser()->anchorClicked(QUrl(QStringLiteral("https://example.org/tiles")));
    emit clHelpWindow::Browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    emit clHelpWindow::Browser()->anchorClicked(QUrl(QStringLiteral("../secret.html")));
    EXPECT_EQ(urls, QStringList { QStringLiteral("https://example.org/tiles") });
    // The two refused links must leave the page alone as well as urls, so this is checked before
    // the next click changes the anchor.
    EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QStringLiteral("no-such-page"));
    // A link carries the .html that PagePath rejects in a name, so the suffix is gone by the time
    // the anchor is set: "matching.html" becomes "matching".
    emit clHelpWindow::Browser()->anchorClicked(QUrl(QStringLiteral("matching.html")));
    EXPECT_EQ(clHelpWindow::Browser()->property("tilvoraAnchor").toString(), QStringLiteral("matching"));
    clHelpWindow::CloseWindow();
}

} // namespace
