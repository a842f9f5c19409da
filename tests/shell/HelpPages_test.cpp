// The help book in the staged resources folder: a page for every help topic the program opens,
// pages the help window can show, and links that stay inside the book and resolve.
#include "framework/clGameTable.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

QString HelpFolder()
{
    return QStringLiteral(TILVORA_SHARE_DIR "/help");
}

QString PagePath(const std::string& topic)
{
    return HelpFolder() + QLatin1Char('/') + QString::fromStdString(topic) + QStringLiteral(".html");
}

// Every link target of a page as the help window reads it.
std::set<QString> Links(const QTextDocument& document)
{
    std::set<QString> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.insert(format.anchorHref());
        }
    }
    return links;
}

struct LoadedPage {
    QString title;
    QString text;
    std::set<QString> links;
};

LoadedPage Load(const QString& path)
{
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(path));
    return { browser.documentTitle(), browser.toPlainText().trimmed(), Links(*browser.document()) };
}

TEST(HelpPages, EveryTopicTheProgramOpensHasAPage)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    ASSERT_EQ(gGameCount, 56u);
    std::set<std::string> topics = { "index", "games", "introduction", "mail", "matching", "editor" };
    for (const clGameInfo& info : gGameTable)
        topics.insert(info.key.GetText());
    for (const std::string& topic : topics)
        EXPECT_TRUE(QFileInfo::exists(PagePath(topic))) << topic;
}

TEST(HelpPages, GameListPageLinksToEveryGame)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    const LoadedPage games = Load(PagePath("games"));
    for (const clGameInfo& info : gGameTable) {
        const QString page = QString::fromUtf8(info.key.GetText()) + QStringLiteral(".html");
        EXPECT_EQ(games.links.count(page), 1u) << info.key.GetText();
    }
    EXPECT_EQ(games.links.count(QStringLiteral("matching.html")), 1u);
}

TEST(HelpPages, EveryPageHasATitleTextAndLinksThatResolveInsideTheBook)
{
    const QFileInfoList pages = QDir(HelpFolder()).entryInfoList({ QStringLiteral("*.html") }, QDir::Files);
    ASSERT_GE(pages.size(), 62);
    for (const QFileInfo& page : pages) {
        SCOPED_TRACE(page.fileName().toStdString());
        const LoadedPage loaded = Load(page.absoluteFilePath());
        EXPECT_FALSE(loaded.title.isEmpty());
        EXPECT_FALSE(loaded.text.isEmpty());
        EXPECT_FALSE(loaded.links.empty());
        for (const QString& href : loaded.links) {
            const QUrl url(href);
            // The book is read offline: no web addresses, no mail links, no absolute paths.
            EXPECT_TRUE(url.isRelative() && !href.startsWith(QLatin1Char('/'))) << href.toStdString();
            const QString target = QFileInfo(page.dir(), url.path()).absoluteFilePath();
            EXPECT_TRUE(QFileInfo::exists(target)) << href.toStdString();
        }
    }
}

} // namespace
