/*
 * Holds an XML text together with the node tree parsed out of it, and moves a cursor through that
 * tree for reading and editing. Loading resets the document, puts the zero-terminated text into
 * fText and lets ParseXMLText build nodes whose names and values point into that block, so the
 * text must live as long as the tree. Saving walks the root's children through WriteNode into one
 * string, which is stored plain or compressed. Lookups, edits and attribute calls work on fCursor,
 * which starts at the root and stays put when a search finds nothing.
 */
#include "library/core/clXMLDocument.h"

#include "library/core/clCompress.h"
#include "library/core/clFile.h"
#include "library/core/clFormat.h"
#include "library/core/clReplacingFile.h"
#include "library/core/clXMLParser.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <memory>
#include <utility>

namespace {

// A plain document larger than this is refused like an over-large compressed one.
constexpr u64 kTextLimit = kUncompressLimit;

// The whole file with a zero after it; false when it cannot be read, is empty, or is larger
// than the limit.
bool ReadWholeFile(const char* path, clMemory& text)
{
    clFile file;
    // The size is tested before the read, so an over-large file is turned down without being
    // loaded.
    if (path == nullptr || !file.Open(path) || file.GetSize() > kTextLimit)
        return false;
    std::unique_ptr<clMemory> block(file.Read());
    if (!block)
        return false;
    text.Free();
    // The buffer is taken out of the block, which is deleted on return and must not free what text
    // now owns.
    text.data = std::exchange(block->data, nullptr);
    text.size = std::exchange(block->size, 0);
    return true;
}

// Sets following to the number of bytes that continue the character: 1 after 0xC3, 2 after 0xE2, 3
// after 0xF0. A byte that cannot begin a multi-byte character leaves following as it was.
bool StartsWithUtf8Lead(u8 byte, u32& following)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        following = 1;
    else if (byte >= 0xE0 && byte <= 0xEF)
        following = 2;
    else if (byte >= 0xF0 && byte <= 0xF4)
        following = 3;
    else
        return false;
    return true;
}

void AppendEscaped(std::string& out, const char* text)
{
    if (text == nullptr)
        return;
    // 0xA0 alone is the Latin-1 no-break space; inside a UTF-8 sequence it is part of a
    // character and stays as it is.
    u32 following = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        // char may be signed; without the cast 0xA0 would be a negative number and miss its case
        // below.
        const u8 byte = u8(*p);
        // For C3 A0 the lead sets following to 1, so A0 counts as a continuation and is copied. In
        // E2 'a' A0 the letter breaks the sequence and sets following back to 0, so A0 is written
        // as an entity.
        const bool continuation = following > 0 && byte >= 0x80 && byte <= 0xBF;
        following = continuation ? following - 1 : 0;
        switch (byte) {
        case '"':
            out += "&quot;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case 0xA0:
            if (continuation)
                out += char(byte);
            else
                out += "&nbsp;";
            break;
        default:
            out += char(byte);
            if (!continuation)
                StartsWithUtf8Lead(byte, following);
        }
    }
}

void AppendText(std::string& out, const char* text)
{
    if (text != nullptr)
        out += text;
}

void WriteNode(const clXMLNode& node, std::string& out);

void WriteChildren(const clXMLNode& node, std::string& out)
{
    for (u32 i = 0; i < node.GetChildCount(); ++i)
        WriteNode(*node.GetChild(i), out);
}

// The element's own value is not written; its text comes from its text children. The value only
// helps to tell text-only content: one text child gives <a>x</a> on a single line, while one
// element child starts on a new line.
void WriteElement(const clXMLNode& node, std::string& out)
{
    out += '<';
    AppendText(out, node.GetName());
    for (u32 i = 0; i < node.GetAttributeCount(); ++i) {
        const clXMLAttribute* attribute = node.GetAttribute(i);
        out += ' ';
        AppendText(out, attribute->GetName());
        // An attribute without a value is written as its bare name, which the parser reads back
        // the same way. An empty value still gets its quotes.
        if (attribute->GetValue() != nullptr) {
            out += "=\"";
            AppendEscaped(out, attribute->GetValue());
            out += '"';
        }
    }
    if (node.GetChildCount() == 0) {
        out += " />\r\n";
        return;
    }
    out += '>';
    // Text-only content stays on the line of its tags.
    if (!(node.GetChildCount() == 1 && node.GetValue() != nullptr))
        out += "\r\n";
    WriteChildren(node, out);
    out += "</";
    AppendText(out, node.GetName());
    out += ">\r\n";
}

void WriteNode(const clXMLNode& node, std::string& out)
{
    switch (node.GetType()) {
    case kXMLElement:
        WriteElement(node, out);
        break;
    case kXMLText:
        AppendEscaped(out, node.GetValue());
        break;
    case kXMLProcessingInstruction:
        out += "<?";
        AppendText(out, node.GetName());
        if (node.GetValue() != nullptr) {
            out += ' ';
            AppendEscaped(out, node.GetValue());
        }
        out += "?>";
        break;
    case kXMLComment:
        out += "<!--";
        // The parser does not decode comments, so their text goes out unescaped too.
        AppendText(out, node.GetValue());
        out += "-->";
        break;
    case kXMLCData:
        out += "<![CDATA[";
        AppendEscaped(out, node.GetValue());
        out += "]]>";
        break;
    case kXMLInclude:
        out += "<![INCLUDE[";
        AppendEscaped(out, node.GetValue());
        out += "]]>";
        break;
    case kXMLDocumentType:
        out += "<!DOCTYPE ";
        AppendText(out, node.GetName());
        if (node.GetValue() != nullptr) {
            out += ' ';
            out += node.GetValue();
        }
        if (node.GetChildCount() > 0) {
            out += " [";
            WriteChildren(node, out);
            out += ']';
        }
        out += '>';
        break;
    case kXMLDeclaration:
        out += "<!";
        AppendText(out, node.GetName());
        if (node.GetValue() != nullptr) {
            out += ' ';
            out += node.GetValue();
        }
        out += '>';
        break;
    default:
        // Reached for a document node, for instance one that AppendCopy placed inside another
        // tree: it has no markup of its own, only children.
        WriteChildren(node, out);
    }
}

// Only the first character decides: "false", "No" and "0" are false, "true" and "1" are true.
// strchr also finds the terminating zero of its list, so the empty text needs the second test to
// count as true.
bool IsTrue(const char* value)
{
    return std::strchr("0FfNn", value[0]) == nullptr || value[0] == '\0';
}

} // namespace

clXMLDocument::clXMLDocument()
    : clXMLNode(kXMLDocument)
    , fCursor(this)
{
}

// Members are destroyed before the base class, so without the explicit Clear fText would be gone
// while the base still held nodes pointing into it.
clXMLDocument::~clXMLDocument()
{
    // The tree points into the text: it goes first.
    clXMLNode::Clear();
}

void clXMLDocument::Reset()
{
    clXMLNode::Clear();
    // The node's Clear sets the type to kXMLNone, so the root has to be made a document again.
    SetType(kXMLDocument);
    fText.Free();
    fCursor = this;
}

void clXMLDocument::ParseText()
{
    ParseXMLText(static_cast<char*>(fText.data), *this);
    fCursor = this;
}

// The text must not lie inside this document, because Reset frees the old block before the copy is
// made. A null text, one at or over the limit, or a failed allocation leaves an empty document.
void clXMLDocument::Parse(const char* text, u64 length)
{
    Reset();
    if (text == nullptr || length >= kTextLimit || fText.Allocate(u32(length) + 1) == nullptr)
        return;
    std::memcpy(fText.data, text, length);
    static_cast<char*>(fText.data)[length] = '\0';
    ParseText();
}

bool clXMLDocument::Load(const char* path)
{
    // Resetting first means that a failed load leaves an empty document, not the previous one.
    Reset();
    if (!ReadWholeFile(path, fText))
        return false;
    ParseText();
    return true;
}

bool clXMLDocument::LoadCompressed(const char* path)
{
    Reset();
    clMemory packed;
    if (!ReadWholeFile(path, packed))
        return false;
    // The block's last byte is the zero clFile::Read adds, not part of the file.
    u32 length = 0;
    u8* plain = UncompressBuffer(packed.data, packed.size - 1, &length);
    if (plain == nullptr)
        return false;
    // The unpacked bytes carry a zero after them, which ends the text when the document did
    // not end in one itself; the block takes the buffer over, both being malloc's.
    fText.data = plain;
    // A text of 100 characters is stored by SaveCompressed as 101 bytes, so length is 101 here and
    // the block is 102 bytes with the added zero. The parser stops at the first zero.
    fText.size = length + 1;
    ParseText();
    return true;
}

std::string clXMLDocument::ToText() const
{
    std::string out;
    for (u32 i = 0; i < GetChildCount(); ++i)
        WriteNode(*GetChild(i), out);
    return out;
}

bool clXMLDocument::SaveBytes(const char* path, const void* data, u64 length) const
{
    if (path == nullptr)
        return false;
    clReplacingFile out(path);
    // Commit is called in either case and is told whether the file was opened and fully written;
    // the write is skipped when the open failed.
    return out.Commit(out.IsOpen() && out.Write(data, length));
}

bool clXMLDocument::Write(clFile& file) const
{
    const std::string text = ToText();
    if (text.size() > 0xFFFFFFFFu)
        return false;
    // An empty document succeeds without touching the file. The size test above keeps the cast
    // from cutting off the length.
    return text.empty() || file.WriteData(text.data(), u32(text.size()));
}

bool clXMLDocument::Save(const char* path) const
{
    const std::string text = ToText();
    return SaveBytes(path, text.data(), text.size());
}

bool clXMLDocument::SaveCompressed(const char* path) const
{
    std::string text = ToText();
    // The stored stream holds the text with its terminating zero.
    text += '\0';
    // The limit counts the terminating zero as well, and it also makes the cast to u32 below
    // lossless.
    if (text.size() > kUncompressLimit)
        return false;
    u32 length = 0;
    u8* packed = CompressBuffer(text.data(), u32(text.size()), &length);
    if (packed == nullptr)
        return false;
    const bool saved = SaveBytes(path, packed, length);
    FreeBuffer(packed);
    return saved;
}

// Null is ignored, which is what lets the moves below pass on a failed lookup and keep their
// place. The node has to belong to this document's tree; nothing here checks it.
void clXMLDocument::SetCursor(clXMLNode* node)
{
    if (node != nullptr)
        fCursor = node;
}

clXMLNode* clXMLDocument::Parent()
{
    clXMLNode* parent = fCursor->GetParent();
    if (parent != nullptr)
        fCursor = parent;
    return parent;
}

bool clXMLDocument::FirstChild()
{
    return Child(0);
}

bool clXMLDocument::NextSibling()
{
    return FindNextSibling(nullptr);
}

bool clXMLDocument::Child(u32 index)
{
    clXMLNode* child = fCursor->GetChild(index);
    SetCursor(child);
    return child != nullptr;
}

bool clXMLDocument::FindChild(const char* name)
{
    clXMLNode* child = fCursor->FindChild(name);
    SetCursor(child);
    return child != nullptr;
}

// After the last match the cursor still stands on that match, so a loop over siblings can end with
// Parent() to get back to where it began.
bool clXMLDocument::FindNextSibling(const char* name)
{
    clXMLNode* sibling = fCursor->FindNextSibling(name);
    SetCursor(sibling);
    return sibling != nullptr;
}

// The cursor moves into the new element, so adding "a" and then "b" puts b inside a. Call Parent()
// in between to make them siblings.
clXMLNode* clXMLDocument::AddChild(const char* name)
{
    clXMLNode* child = fCursor->CreateNode(kXMLElement);
    if (child != nullptr) {
        child->SetName(name);
        fCursor = child;
    }
    return child;
}

clXMLNode* clXMLDocument::FindOrAddChild(const char* name)
{
    if (clXMLNode* child = fCursor->FindChild(name)) {
        fCursor = child;
        return child;
    }
    return AddChild(name);
}

// Removes the first match only. The cursor is the parent of what is deleted, so it stays valid.
void clXMLDocument::RemoveChild(const char* name)
{
    if (clXMLNode* child = fCursor->FindChild(name))
        child->Remove();
}

void clXMLDocument::RemoveCurrent()
{
    // The parent is fetched first, since Remove deletes the node the cursor points to. The root
    // has no parent and is left alone.
    clXMLNode* parent = fCursor->GetParent();
    if (parent == nullptr)
        return;
    fCursor->Remove();
    fCursor = parent;
}

// Copies the other document's cursor node below this cursor and moves to the copy. The result is
// null, and the cursor stays, when that node is this cursor or one of its ancestors.
clXMLNode* clXMLDocument::AppendCopy(const clXMLDocument& document)
{
    clXMLNode* copy = fCursor->AppendCopy(document.fCursor);
    SetCursor(copy);
    return copy;
}

// With 3 children present and 2 copied, before receives 3 and the result is 2: the new ones are at
// indexes 3 and 4. The cursor does not move.
u32 clXMLDocument::CopyChildren(const clXMLDocument& document, u32* before)
{
    const u32 count = fCursor->GetChildCount();
    if (before != nullptr)
        *before = count;
    fCursor->CopyChildren(document.fCursor);
    return fCursor->GetChildCount() - count;
}

void clXMLDocument::SetAttribute(const char* name, const char* text)
{
    if (name == nullptr)
        return;
    // The old attribute is deleted before the new one is made, so a changed attribute moves to the
    // end of the list, and name and text must not point into a buffer the old one owns.
    fCursor->RemoveAttribute(name);
    if (clXMLAttribute* attribute = fCursor->CreateAttribute()) {
        attribute->SetName(name);
        attribute->SetValue(text);
    }
}

void clXMLDocument::SetAttribute(const char* name, int value)
{
    char text[32];
    FormatString(text, sizeof text, "%d", value);
    SetAttribute(name, static_cast<const char*>(text));
}

void clXMLDocument::SetAttribute(const char* name, bool value)
{
    SetAttribute(name, value ? "true" : "false");
}

void clXMLDocument::SetAttribute(const char* name, double value)
{
    char text[64];
    // %g keeps six significant digits: 3.14159265 is stored as 3.14159.
    FormatString(text, sizeof text, "%g", value);
    SetAttribute(name, static_cast<const char*>(text));
}

void clXMLDocument::RemoveAttribute(const char* name)
{
    fCursor->RemoveAttribute(name);
}

// Null stands both for a missing attribute and for one without a value. The pointer is valid only
// until the attribute is replaced or removed or the document is reset.
const char* clXMLDocument::GetAttribute(const char* name) const
{
    const clXMLAttribute* attribute = fCursor->FindAttribute(name);
    return attribute != nullptr ? attribute->GetValue() : nullptr;
}

void clXMLDocument::GetAttribute(const char* name, u32& value) const
{
    if (const char* text = GetAttribute(name))
        value = u32(std::strtol(text, nullptr, 0));
}

void clXMLDocument::GetAttribute(const char* name, i32& value) const
{
    if (const char* text = GetAttribute(name))
        value = i32(std::strtol(text, nullptr, 10));
}

void clXMLDocument::GetAttribute(const char* name, double& value) const
{
    if (const char* text = GetAttribute(name))
        value = std::strtod(text, nullptr);
}

void clXMLDocument::GetAttribute(const char* name, bool& value) const
{
    if (const char* text = GetAttribute(name))
        value = IsTrue(text);
}

// Hides the node's own GetName: called on a document, it gives the name of the cursor node, not of
// the root.
const char* clXMLDocument::GetName() const
{
    return fCursor->GetName();
}

// With a name only elements count; with null, texts, comments and other nodes count too.
u32 clXMLDocument::CountChildren(const char* name) const
{
    if (name == nullptr)
        return fCursor->GetChildCount();
    u32 count = 0;
    for (u32 i = 0; i < fCursor->GetChildCount(); ++i) {
        if (fCursor->GetChild(i)->IsElementNamed(name))
            ++count;
    }
    return count;
}
