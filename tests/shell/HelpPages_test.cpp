// The help book in the staged resources folder: a page for every help topic the program opens,
// pages the help window can show, links that stay inside the book and resolve, and family lines
// that name the games of the game table.
#include "framework/clGameTable.h"
#include "games/puzzle/fourrivers/clRiversBoard.h"
#include "games/puzzle/pelmanism/clPelmanismBoard.h"
#include "games/puzzle/stones/clStonesBoard.h"
#include "games/puzzle/wall/clWallBoard.h"
#include "games/puzzle/wallpairs/clWallPairsBoard.h"
#include "games/puzzle/waterfall/clWaterfallBoard.h"
#include "games/solitaire/clSolitaireRulesTable.h"
#include "games/solitaire/gaps/clGapsRules.h"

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

#include <cstring>
#include <map>
#include <optional>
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

// The tiles a deal of the game holds, as its own rules deal them, and for the solitaire games how
// many of each face; nothing for a game without a rules table here.
struct Deck {
    u32 tiles = 0;
    std::map<u32, u32> faces;
};

// The row of a family's table that plays the game of the name, or null.
template <class Variant, std::size_t N> const Variant* Named(const Variant (&variants)[N], const char* name)
{
    for (const Variant& variant : variants) {
        if (std::strcmp(variant.name, name) == 0)
            return &variant;
    }
    return nullptr;
}

template <class Board, class Variant, class... Seed>
Deck Dealt(const Variant& variant, u32 Board::*tiles, Seed... seed)
{
    Board board(variant);
    board.Deal(1, seed...);
    return Deck { board.*tiles, {} };
}

std::optional<Deck> DealtDeck(const clGameInfo& info)
{
    const char* name = info.name.GetText();
    if (const clRiversVariant* variant = Named(kRiversVariants, name))
        return Dealt<clRiversBoard>(*variant, &clRiversBoard::tileCount);
    if (const clPelmanismVariant* variant = Named(kPelmanismVariants, name))
        return Dealt<clPelmanismBoard>(*variant, &clPelmanismBoard::tileCount);
    if (const clStonesVariant* variant = Named(kStonesVariants, name))
        return Dealt<clStonesBoard>(*variant, &clStonesBoard::stoneCount, 0);
    for (const clWallVariant* variant :
        { Named(kWallVariants, name), Named(kWaterfallVariants, name), Named(kWallPairsVariants, name) }) {
        if (variant)
            return Dealt<clWallBoard>(*variant, &clWallBoard::tileCount, 0);
    }
    const clSolitaireRulesEntry* entry = FindSolitaireRules(info.key.GetText());
    if (!entry)
        return std::nullopt;
    std::unique_ptr<clSolitaireRules> rules = entry->make();
    DealNumber(*rules, 1);
    Deck deck;
    for (u32 face : rules->faces) {
        // The gaps of the Gaps family are places in the deck, not tiles.
        if (info.kind != kKindGaps || face != clGapsRules::kGapFace) {
            ++deck.faces[face];
            ++deck.tiles;
        }
    }
    return deck;
}

// The faces a class of the set's names stands for, as the pages name them.
struct FaceClass {
    const char* name;
    u32 first, last;
};
constexpr FaceClass kClasses[] = {
    { "suit tile", 0, 26 },
    { "dragon", 27, 29 },
    { "wind", 30, 33 },
    { "flower", 34, 37 },
    { "season", 38, 41 },
};

// A deck sentence "uses 84 tiles: two of each suit tile and each dragon, three of each flower and
// three of each season." read item by item ("the dragons" are all four of each): every item says
// how many of each face of its class the deck holds, and together they make the whole deck.
void ExpectCompositionOf(const QString& sentence, const Deck& deck)
{
    static const QRegularExpression item(
        QStringLiteral("^(?:(the|one|two|three|four) of )?(?:each |the )?(suit "
                       "tile|dragon|wind|flower|season)s?(?: only)?$"));
    const QStringList words
        = { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four") };
    QString text = sentence;
    text.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)")));
    u32 each = 4, sum = 0;
    for (const QString& part :
        text.split(QRegularExpression(QStringLiteral(",\\s*| and ")), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = item.match(part.trimmed());
        ASSERT_TRUE(match.hasMatch()) << "unread: " << part.toStdString();
        const bool plural = part.trimmed().startsWith(QStringLiteral("the "));
        if (!match.captured(1).isEmpty())
            each = u32(words.indexOf(match.captured(1)) + 1);
        else if (plural)
            each = 4;
        for (const FaceClass& faces : kClasses) {
            if (match.captured(2) != QLatin1String(faces.name))
                continue;
            for (u32 face = faces.first; face <= faces.last; ++face) {
                const auto held = deck.faces.find(face);
                EXPECT_EQ(held == deck.faces.end() ? 0u : held->second, each)
                    << part.toStdString() << ": face " << face;
            }
            sum += each * (faces.last - faces.first + 1);
        }
    }
    EXPECT_EQ(sum, deck.tiles) << "the items add up to the deck";
}

// Every game's own page says first how many tiles its deck holds ("uses 72 stones", "all 144
// tiles", "the 81 suit tiles"), the number its rules deal; where it names the deck's faces after a
// colon, they are the faces its rules deal.
TEST(HelpPages, EveryGamesPageNamesItsDeck)
{
    SetLayoutCatalogue(nullptr);
    BuildGameTable();
    u32 checked = 0, composed = 0;
    for (const clGameInfo& info : gGameTable) {
        if (info.IsMatching() || info.IsEditor())
            continue;
        SCOPED_TRACE(info.key.GetText());
        const std::optional<Deck> deck = DealtDeck(info);
        ASSERT_TRUE(deck) << "no rules found";
        const LoadedPage page = Load(PagePath(info.key.GetText()));
        static const QRegularExpression count(
            QStringLiteral("\\b(\\d+) (suit )?(tiles|stones)\\b(?:: ([^.]*)\\.)?"));
        const QRegularExpressionMatch first = count.match(page.text.simplified());
        ASSERT_TRUE(first.hasMatch()) << "the page counts no tiles";
        EXPECT_EQ(first.captured(1).toUInt(), deck->tiles) << first.captured(0).toStdString();
        if (!first.captured(4).isEmpty() && !deck->faces.empty()) {
            ExpectCompositionOf(first.captured(4), *deck);
            ++composed;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 55u);
    EXPECT_GE(composed, 20u);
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
