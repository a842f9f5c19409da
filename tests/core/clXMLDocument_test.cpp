// The XML document: parsing, writing, cursor editing, compressed files and hostile input.
#include "library/core/clCompress.h"
#include "library/core/clFile.h"
#include "library/core/clXMLDocument.h"
#include "library/core/clXMLParser.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zlib.h>

#include <cstring>
#include <string>

using tilvora::test::FixturePath;
using tilvora::test::ReadWholeFile;

namespace {

// Takes XML documents from text to tree and back, by way of memory, plain files and compressed
// files. A clXMLDocument is itself the top node and also keeps a cursor: finding or adding a child
// moves the cursor there, attribute calls act on the node under it, and Parent steps back up. Most
// tests therefore depend on the order of their calls. Results are mainly compared through ToText,
// which writes the whole tree wherever the cursor stands. The last tests check the limits on
// unpacked size, item count and nesting.
void ParseText(clXMLDocument& document, const std::string& text)
{
    document.Parse(text.data(), text.size());
}

// The result is often used as Utf8(...).c_str() within a call. The temporary string lives until
// that full expression ends, so the pointer must not be kept beyond it.
std::string Utf8(const QString& path)
{
    return path.toStdString();
}

} // namespace

TEST(clXMLDocument, ReadsAndWritesEachShape)
{
    struct Case {
        const char* input;
        const char* written;
    };
    // Values are normalized on the way in and escaped on the way out: "  1 &lt;\t 2  " is decoded,
    // trimmed and its blanks joined to "1 < 2", then written as "1 &lt; 2". An unquoted value is
    // not taken as one, so flag=yes becomes two attributes without values.
    const Case cases[] = {
        // Text-only content stays on one line.
        { "<a>hello</a>", "<a>hello</a>\r\n" },
        { "<a><b/></a>", "<a>\r\n<b />\r\n</a>\r\n" },
        { "<a>x<b/>y</a>", "<a>\r\nx<b />\r\ny</a>\r\n" },
        { "<a v = '  1 &lt;\t 2  ' w flag=yes/>", "<a v=\"1 &lt; 2\" w flag yes />\r\n" },
        // A closing tag with another name closes the current element all the same.
        { "<a><b></x><c/></a>", "<a>\r\n<b />\r\n<c />\r\n</a>\r\n" },
        { "<?xml version='1.0'?><r/>", "<?xml version=&apos;1.0&apos;?><r />\r\n" },
        { "lead text <!--  raw &amp; --><![CDATA[ 1 < 2 ]]>", "<!--  raw &amp; --><![CDATA[1 &lt; 2]]>" },
        { "<!DOCTYPE r SYSTEM \"r.dtd\" [ <!ENTITY e \"v\"> <!-- c --> ]><r/>",
            "<!DOCTYPE r SYSTEM \"r.dtd\" [<!ENTITY e \"v\"><!-- c -->]><r />\r\n" },
        { "<!DOCTYPE html><p>x&nbsp;y &copy;</p>", "<!DOCTYPE html><p>x y &amp;copy;</p>\r\n" },
        // Cut short: what was built stays.
        { "<a><b k='open>", "<a>\r\n<b k />\r\n</a>\r\n" },
        { "<a>text<!-- never closed", "<a>text</a>\r\n" },
        { "no markup at all", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        clXMLDocument document;
        ParseText(document, c.input);
        EXPECT_EQ(document.ToText(), c.written);
        // What we write reads back to the same text.
        clXMLDocument again;
        // Parsing may lose or rearrange something the first time, but the written form has to be
        // stable: a second round trip must change nothing more.
        ParseText(again, document.ToText());
        EXPECT_EQ(again.ToText(), document.ToText());
    }
}

TEST(clXMLDocument, MixedContentValuesAndChildren)
{
    clXMLDocument document;
    ParseText(document, "<a>\n  x  <b/>\ty </a>");
    ASSERT_TRUE(document.FindChild("a"));
    // The element's value joins its trimmed text pieces with one space, while each piece also
    // stays a child of its own. That gives "x y" here, and three children: text, element, text.
    EXPECT_STREQ(document.GetCursor()->GetValue(), "x y");
    ASSERT_EQ(document.CountChildren(nullptr), 3u);
    EXPECT_EQ(document.GetCursor()->GetChild(0)->GetType(), u32(kXMLText));
    EXPECT_STREQ(document.GetCursor()->GetChild(0)->GetValue(), "x");
    EXPECT_STREQ(document.GetCursor()->GetChild(1)->GetName(), "b");
    EXPECT_STREQ(document.GetCursor()->GetChild(2)->GetValue(), "y");
}

TEST(clXMLDocument, AttributeReadersLeaveMissingValuesAlone)
{
    clXMLDocument document;
    ParseText(document, "<a hex='0x10' oct='010' neg='-5' real='2.5' y='Yes' n='no' e='' bare/>");
    ASSERT_TRUE(document.FirstChild());
    u32 u = 0;
    // The prefix chooses the base: 0x10 is read as hexadecimal 16, and 010 below as octal 8.
    document.GetAttribute("hex", u);
    EXPECT_EQ(u, 16u);
    document.GetAttribute("oct", u);
    EXPECT_EQ(u, 8u);
    i32 i = 0;
    document.GetAttribute("neg", i);
    EXPECT_EQ(i, -5);
    double d = 0;
    document.GetAttribute("real", d);
    EXPECT_DOUBLE_EQ(d, 2.5);
    bool yes = false;
    bool no = true;
    bool empty = false;
    document.GetAttribute("y", yes);
    document.GetAttribute("n", no);
    // An attribute that is present but empty reads as true; the variable starts out false to show
    // that it was written.
    document.GetAttribute("e", empty);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_TRUE(empty);

    i = 7;
    // Neither a missing attribute nor one without a value touches the output, so callers can put
    // their default in the variable first.
    document.GetAttribute("missing", i);
    document.GetAttribute("bare", i);
    EXPECT_EQ(i, 7);

    // Setting an existing attribute moves it to the end. With flag and count added after it, hex
    // is third from last, which is the index checked below.
    document.SetAttribute("hex", 3.25);
    document.SetAttribute("flag", true);
    document.SetAttribute("count", -12);
    EXPECT_STREQ(
        document.GetCursor()->GetAttribute(document.GetCursor()->GetAttributeCount() - 3)->GetName(), "hex");
    EXPECT_STREQ(document.GetAttribute("hex"), "3.25");
    EXPECT_STREQ(document.GetAttribute("flag"), "true");
    EXPECT_STREQ(document.GetAttribute("count"), "-12");
}

TEST(clXMLDocument, CursorEditing)
{
    clXMLDocument document;
    EXPECT_EQ(document.Parent(), nullptr);
    document.AddChild("games");
    document.AddChild("game");
    document.SetAttribute("name", "Spider");
    // AddChild left the cursor on the new game. Without this step the second game would be added
    // inside the first instead of beside it.
    document.Parent();
    document.AddChild("game");
    document.Parent();
    // The name matches two children and the first one wins, as its attribute shows. No third game
    // is added, so the later count is still 2.
    clXMLNode* found = document.FindOrAddChild("game");
    EXPECT_EQ(found, document.GetCursor());
    EXPECT_STREQ(document.GetAttribute("name"), "Spider");
    document.Parent();
    document.FindOrAddChild("options");
    document.Parent();
    EXPECT_EQ(document.CountChildren("game"), 2u);
    EXPECT_EQ(document.CountChildren(nullptr), 3u);

    ASSERT_TRUE(document.Child(1));
    // The cursor stands on the second game. Its node goes away, so the cursor falls back to the
    // parent.
    document.RemoveCurrent();
    EXPECT_STREQ(document.GetName(), "games");
    EXPECT_EQ(document.CountChildren("game"), 1u);
    document.RemoveChild("options");
    EXPECT_EQ(document.CountChildren(nullptr), 1u);
    // A failed move leaves the cursor where it was.
    EXPECT_FALSE(document.Child(5));
    EXPECT_STREQ(document.GetName(), "games");

    document.Rewind();
    // At the top there is no parent to remove the node from, so the call changes nothing.
    document.RemoveCurrent();
    EXPECT_EQ(document.GetCursor(), &document);
    EXPECT_EQ(document.ToText(), "<games>\r\n<game name=\"Spider\" />\r\n</games>\r\n");

    document.FindChild("games");
    // The cursor is on a node that Clear destroys, so it has to return to the document itself.
    document.Clear();
    EXPECT_EQ(document.GetCursor(), &document);
    EXPECT_EQ(document.GetType(), u32(kXMLDocument));
    EXPECT_EQ(document.GetChildCount(), 0u);
}

TEST(clXMLNode, CopiesOutliveTheirSourceAndMovesShift)
{
    clXMLDocument target;
    target.AddChild("list");
    u32 before = 99;
    {
        clXMLDocument source;
        ParseText(source, "<r><a k='1'>one</a><b/><c/></r>");
        source.FirstChild();
        // The source's cursor is on r, so its three children are copied, not r itself. The list
        // was still empty, hence the 0 in before.
        EXPECT_EQ(target.CopyChildren(source, &before), 3u);
        EXPECT_EQ(before, 0u);
        source.FirstChild();
        // Copies the node under the source's cursor, now the a element, and moves the target's
        // cursor to the copy. That is why the list is reached through GetParent further down.
        target.AppendCopy(source);
    }
    // The copies hold their own texts, not pointers into the source's buffer.
    EXPECT_EQ(target.ToText(),
        "<list>\r\n<a k=\"1\">one</a>\r\n<b />\r\n<c />\r\n<a k=\"1\">one</a>\r\n</list>\r\n");

    clXMLNode* list = target.GetCursor()->GetParent();
    ASSERT_NE(list, nullptr);
    // The children a, b, c, a become b, c, a, a: those in between shift down by one and their
    // indexes follow. A target position past the end is refused.
    EXPECT_TRUE(list->MoveChild(0, 2));
    EXPECT_FALSE(list->MoveChild(0, 9));
    EXPECT_STREQ(list->GetChild(0)->GetName(), "b");
    EXPECT_STREQ(list->GetChild(2)->GetName(), "a");
    EXPECT_EQ(list->GetChild(2)->GetIndex(), 2u);
    EXPECT_EQ(list->GetChild(0)->FindNextSibling("a"), list->GetChild(2));
    EXPECT_EQ(list->GetChild(3)->FindNextSibling(nullptr), nullptr);

    // A node copied into its own subtree would never stop growing.
    EXPECT_EQ(list->GetChild(0)->AppendCopy(list), nullptr);
    EXPECT_EQ(list->AppendCopy(list), nullptr);
}

TEST(clXMLDocument, ReadsOtherToolsFilesAndKeepsUtf8)
{
    clXMLDocument document;
    ASSERT_TRUE(document.Load(Utf8(FixturePath("xml/etree.xml")).c_str()));
    ASSERT_TRUE(document.FindChild("tilesets"));
    EXPECT_EQ(document.CountChildren("set"), 2u);
    ASSERT_TRUE(document.FindChild("set"));
    EXPECT_STREQ(document.GetAttribute("name"), "Classic & Co");
    EXPECT_STREQ(document.GetCursor()->GetValue(), "Plain tiles");
    ASSERT_TRUE(document.FindNextSibling("set"));
    // "à" is the bytes C3 A0: its A0 is not a Latin-1 no-break space.
    EXPECT_STREQ(document.GetAttribute("name"), "Caf\xC3\xA9 \xC3\xA0 la carte");
    EXPECT_STREQ(document.GetAttribute("quote"), "say \"hi\" <now>");

    QTemporaryDir dir;
    const std::string saved = Utf8(dir.filePath("saved.xml"));
    // The cursor is on the second set, yet the whole tree is saved: the reloaded document is
    // searched from tilesets down.
    ASSERT_TRUE(document.Save(saved.c_str()));
    clXMLDocument reloaded;
    ASSERT_TRUE(reloaded.Load(saved.c_str()));
    EXPECT_EQ(reloaded.ToText(), document.ToText());
    reloaded.FindChild("tilesets");
    reloaded.FindChild("set");
    reloaded.FindNextSibling("set");
    EXPECT_STREQ(reloaded.GetAttribute("name"), "Caf\xC3\xA9 \xC3\xA0 la carte");
    struct stat info { };
    ASSERT_EQ(::stat(saved.c_str(), &info), 0);
    // The saved file can be read and written by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    clXMLDocument linted;
    ASSERT_TRUE(linted.Load(Utf8(FixturePath("xml/xmllint.xml")).c_str()));
    ASSERT_EQ(linted.GetChildCount(), 3u);
    // The document type is a node among the top-level children, so positions there do not count
    // elements only.
    EXPECT_EQ(linted.GetChild(1)->GetType(), u32(kXMLDocumentType));
    EXPECT_STREQ(linted.GetChild(1)->GetValue(), "SYSTEM \"layout.dtd\"");
    EXPECT_EQ(linted.GetChild(1)->GetChildCount(), 2u);
    // The document type carries the root's name too, but a lookup by name finds elements.
    ASSERT_TRUE(linted.FindChild("layout"));
    EXPECT_EQ(linted.GetCursor()->GetType(), u32(kXMLElement));
    EXPECT_STREQ(linted.GetAttribute("title"), "Turtle");
    EXPECT_STREQ(linted.GetCursor()->GetChild(1)->GetValue(), "1 < 2");

    clFile open;
    const std::string written = Utf8(dir.filePath("written.xml"));
    ASSERT_TRUE(open.Create(written.c_str()));
    ASSERT_TRUE(document.Write(open));
    open.Close();
    EXPECT_EQ(ReadWholeFile(QString::fromStdString(written)).toStdString(), document.ToText());

    EXPECT_FALSE(document.Load(Utf8(dir.filePath("missing.xml")).c_str()));
    // A path that names a folder fails just as a missing file does.
    EXPECT_FALSE(document.Load(Utf8(dir.path()).c_str()));
}

TEST(clXMLDocument, CompressedFilesRoundTripAndRefuseBombs)
{
    clXMLDocument plain;
    ASSERT_TRUE(plain.Load(Utf8(FixturePath("xml/etree.xml")).c_str()));
    clXMLDocument packed;
    ASSERT_TRUE(packed.LoadCompressed(Utf8(FixturePath("xml/etree.xml.z")).c_str()));
    EXPECT_EQ(packed.ToText(), plain.ToText());

    QTemporaryDir dir;
    const std::string path = Utf8(dir.filePath("doc.xmlz"));
    ASSERT_TRUE(plain.SaveCompressed(path.c_str()));
    const QByteArray bytes = ReadWholeFile(QString::fromStdString(path));
    std::string unpacked(1 << 16, '\0');
    // zlib reads this as the room available and replaces it with the length produced. The text has
    // to fit in 65536 bytes, or the call does not return Z_OK.
    uLongf size = unpacked.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()),
        Z_OK);
    unpacked.resize(size);
    // The packed data includes the terminating zero byte after the text, and a reader of this
    // format has to expect it.
    EXPECT_EQ(unpacked, plain.ToText() + '\0');

    // A save that cannot finish leaves the old file whole.
    EXPECT_FALSE(plain.SaveCompressed(Utf8(dir.filePath("no/such/folder/doc.xmlz")).c_str()));
    EXPECT_EQ(ReadWholeFile(QString::fromStdString(path)), bytes);

    clXMLDocument damaged;
    const std::string broken = Utf8(dir.filePath("broken.xmlz"));
    QFile file(QString::fromStdString(broken));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.left(bytes.size() / 2));
    file.close();
    EXPECT_FALSE(damaged.LoadCompressed(broken.c_str()));
    // Plain XML is not a zlib stream, and LoadCompressed does not fall back to reading it as text.
    EXPECT_FALSE(damaged.LoadCompressed(Utf8(FixturePath("xml/etree.xml")).c_str()));
}

TEST(UncompressBuffer, LimitIsSixtyFourMebibytes)
{
    // Tests both sides of the limit: exactly that many bytes unpack, one more gives null. Zeros
    // shrink about a thousandfold, so a small packed buffer is enough to ask for all that memory.
    for (const u32 size : { kUncompressLimit, kUncompressLimit + 1 }) {
        SCOPED_TRACE(size);
        const std::string zeros(size, '\0');
        u32 packedLength = 0;
        u8* packed = CompressBuffer(zeros.data(), size, &packedLength);
        ASSERT_NE(packed, nullptr);
        u32 length = 0;
        u8* out = UncompressBuffer(packed, packedLength, &length);
        EXPECT_EQ(out != nullptr, size == kUncompressLimit);
        if (out != nullptr) {
            EXPECT_EQ(length, size);
        }
        // Buffers from both functions belong to the caller and go back through FreeBuffer. For the
        // larger size out is null here, which FreeBuffer has to accept.
        FreeBuffer(out);
        FreeBuffer(packed);
    }
    u32 length = 0;
    EXPECT_EQ(CompressBuffer(nullptr, 4, &length), nullptr);
    EXPECT_EQ(UncompressBuffer("abc", 0, &length), nullptr);
}

TEST(clXMLDocument, HostileShapesStopInsteadOfExhausting)
{
    std::string many;
    // An element and its attribute count as two items, so half of kXMLMaxItems elements reach the
    // limit, and ten more go past it.
    for (u32 i = 0; i < kXMLMaxItems / 2 + 10; ++i)
        many += "<a k='v'/>";
    clXMLDocument wide;
    ParseText(wide, many);
    EXPECT_LE(wide.GetChildCount(), kXMLMaxItems / 2);
    // The lower bound makes sure that the parser keeps what it built before the limit and does not
    // pass by returning an almost empty tree.
    EXPECT_GT(wide.GetChildCount(), kXMLMaxItems / 4);

    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    clXMLDocument document;
    ParseText(document, deep);
    u32 depth = 0;
    // Each element has at most one child here, so following the first child measures the nesting.
    // A loop does this without using stack for each level.
    for (const clXMLNode* node = &document; node->GetChildCount() > 0; node = node->GetChild(0))
        ++depth;
    EXPECT_LE(depth, kXMLMaxDepth);
    EXPECT_GT(depth, 100u);
}
