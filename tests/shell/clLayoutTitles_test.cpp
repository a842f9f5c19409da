// Layouts that share a title each keep a game of their own: their own list name, statistics,
// logs and saved games, and a launch by that name finds exactly that layout.
#include "framework/clGameTable.h"
#include "games/matching/clLayoutFile.h"
#include "games/matching/clLayoutIndex.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<clLayoutPosition> kPair = { { 0, 0, 0 }, { 1, 0, 0 } };

class LayoutTitlesTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir(root.path()).mkpath("resources/layouts"));
        ASSERT_TRUE(QDir(root.path()).mkpath("data"));
        ASSERT_TRUE(QDir::setCurrent(root.filePath("resources")));
        data = root.filePath("data").toStdString();
        Write("vozk.layout", "Standard");
    }
    void TearDown() override
    {
        FreeLayoutIndex();
        SetLayoutCatalogue(nullptr);
        QDir::setCurrent(previous);
    }
    static void Write(const std::string& path, const char* title)
    {
        ASSERT_TRUE(WriteLayoutFile(path.c_str(), title, 0, kPair));
    }
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (u32 row = 0; row < GetLayoutCount(); ++row)
            titles.push_back(GetLayoutTitle(row));
        return titles;
    }

    QTemporaryDir root;
    QString previous;
    std::string data;
};

} // namespace

TEST_F(LayoutTitlesTest, ATakenTitleGetsItsFileNameAndThenANumber)
{
    // Found in a fixed order: this folder, layouts/, the data folder, each by file name.
    Write("layouts/b.layout", "Pagoda");
    Write("layouts/a.layout", "Pagoda");
    Write(data + "/a.layout", "PAGODA");
    Write(data + "/b.layout", "Pagoda");
    Write(data + "/mine.layout", "Spider");
    Write(data + "/key.layout", "seabreeze");
    Write(data + "/plain.layout", "Plain");
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    EXPECT_EQ(Titles(), (std::vector<std::string> { "Standard", "Pagoda", "PAGODA (a)", "Pagoda (b)", "Pagoda (b) 2", "Plain",
                            "seabreeze (key)", "Spider (mine)" }));
    EXPECT_EQ(GetLayoutPath(1), std::string("layouts/a.layout"));
    EXPECT_EQ(std::string(GetLayoutPath(2)), data + "/a.layout");
    EXPECT_EQ(GetLayoutPath(3), std::string("layouts/b.layout"));

    // A file of a title already listed, added later, is told apart the same way.
    Write(data + "/late.layout", "Plain");
    u32 row = 0;
    ASSERT_TRUE(AddLayoutFile((data + "/late.layout").c_str(), &row));
    EXPECT_STREQ(GetLayoutTitle(row), "Plain (late)");
    // Its own file read again keeps its title.
    AddLayout("Plain", (data + "/late.layout").c_str(), kLayoutKindCustom);
    EXPECT_STREQ(GetLayoutTitle(row), "Plain (late)");
}

TEST_F(LayoutTitlesTest, EveryLayoutIsAGameOfItsOwnName)
{
    Write("layouts/one.layout", "Twin");
    Write(data + "/one.layout", "Twin");
    ASSERT_TRUE(BuildLayoutIndex(data.c_str()));
    SetLayoutCatalogue(LayoutIndexCatalogue());
    BuildGameTable();
    std::vector<std::string> names;
    for (const clGameInfo& entry : gGameTable)
        names.push_back(entry.name.GetText());
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_STRCASENE(names[i].c_str(), names[j].c_str());
    }
    // Results and autosaves go by these names: the two are recorded apart.
    const clGameInfo* first = FindGameInfo("Twin");
    const clGameInfo* second = FindGameInfo("Twin (one)");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first->layoutFile.GetText(), "layouts/one.layout");
    EXPECT_EQ(std::string(second->layoutFile.GetText()), data + "/one.layout");
    EXPECT_EQ(FindLayout("Twin (one)"), 2u);
}
