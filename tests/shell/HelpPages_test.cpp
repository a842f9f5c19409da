// The help book in the staged resources folder: a page for every help topic the program opens,
// pages the help window can show, links that stay inside the book and resolve, and family lines
// that name the games of the game table.
#include "framework/clGameTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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

// One game a family line names: the page's own game in bold, the others linked to their pages.
struct FamilyMember {
    QString name;
    QString page; // empty for the bold one
};

// The games the page's line "Games of this family" names, in order; false when the page has no
// such line or more than one.
bool ReadFamilyLine(const std::string& topic, std::vector<FamilyMember>* members)
{
    QFile file(PagePath(topic));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression line(QStringLiteral("<p>Games of this family: (.*)\\.</p>"));
    auto lines = line.globalMatch(html);
    if (!lines.hasNext())
        return false;
    const QString items = lines.next().captured(1);
    if (lines.hasNext())
        return false;
    static const QRegularExpression bold(QStringLiteral("^<b>([^<]+)</b>$"));
    static const QRegularExpression link(QStringLiteral("^<a href=\"([^\"]+)\">([^<]+)</a>$"));
    for (const QString& item : items.split(QStringLiteral(" &middot; "))) {
        if (const auto b = bold.match(item); b.hasMatch())
            members->push_back({ b.captured(1), QString() });
        else if (const auto a = link.match(item); a.hasMatch())
            members->push_back({ a.captured(2), a.captured(1) });
        else
            return false;
    }
    return true;
}

// Every game's page names its family: games of the page's kind that stand next to each other in
// the table, each under its table name and linked to its own page, the page's game in bold; and
// every page of the family names the same games. A game added to the table and not to its
// family's pages fails here.
TEST(HelpPages, FamilyLinesNameTheGamesOfTheTable)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    std::map<std::string, u32> rowOf;
    for (u32 row = 0; row < gGameCount; ++row)
        rowOf[gGameTable[row].name.GetText()] = row;

    std::map<std::string, std::vector<std::string>> familyOf;
    for (u32 row = 0; row < gGameCount; ++row) {
        const clGameInfo& game = gGameTable[row];
        if (game.IsEditor() || game.IsMatching())
            continue;
        SCOPED_TRACE(game.key.GetText());
        std::vector<FamilyMember> members;
        ASSERT_TRUE(ReadFamilyLine(game.key.GetText(), &members));
        std::vector<std::string> names;
        u32 bold = 0;
        for (const FamilyMember& member : members) {
            const std::string name = member.name.toStdString();
            names.push_back(name);
            ASSERT_EQ(rowOf.count(name), 1u) << name;
            const clGameInfo& named = gGameTable[rowOf[name]];
            EXPECT_EQ(named.kind, game.kind) << name;
            if (member.page.isEmpty()) {
                ++bold;
                EXPECT_EQ(name, game.name.GetText());
            } else {
                EXPECT_EQ(member.page.toStdString(), std::string(named.key.GetText()) + ".html");
            }
        }
        EXPECT_EQ(bold, 1u);
        for (size_t i = 1; i < names.size(); ++i)
            EXPECT_EQ(rowOf[names[i]], rowOf[names[i - 1]] + 1) << names[i] << " follows " << names[i - 1];
        familyOf[game.name.GetText()] = names;
    }
    for (const auto& [name, family] : familyOf) {
        for (const std::string& member : family)
            EXPECT_EQ(familyOf[member], family) << "the pages of " << name << " and " << member;
    }
}

} // namespace
