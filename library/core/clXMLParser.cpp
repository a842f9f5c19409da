/*
 * Builds the node tree from a zero-terminated, writable text without copying it: names and values
 * are ended by zeros written over the markup, and the nodes point at them. The main loop
 * alternates between one piece of markup and the character data behind it, with fP as the read
 * position and fCursor as the node that receives new children. An opening tag moves fCursor down
 * and a closing tag moves it up. Parsing stops at the first markup that is incomplete or exceeds a
 * limit, and what was built until then stays in the tree.
 */
#include "library/core/clXMLParser.h"

#include "library/core/clXMLNode.h"

#include <cctype>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool IsSpace(char c)
{
    // isspace is defined only for values of an unsigned char and EOF, so a negative char has to be
    // cast first.
    return std::isspace(u8(c)) != 0;
}

bool IsNameChar(char c)
{
    return std::isalnum(u8(c)) || c == '_' || c == ':' || c == '-' || c == '.';
}

char* SkipSpace(char* p)
{
    while (*p != '\0' && IsSpace(*p))
        ++p;
    return p;
}

bool StartsWith(const char* p, const char* prefix)
{
    // strncmp stops at the terminating zero, so a short rest of the text is not read past its end.
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

// length counts the '&' and the ';', so it is also the number of input bytes that one match uses
// up.
struct Entity {
    const char* text;
    u32 length;
    char character;
};

constexpr Entity kEntities[] = {
    { "&amp;", 5, '&' },
    { "&lt;", 4, '<' },
    { "&gt;", 4, '>' },
    { "&apos;", 6, '\'' },
    { "&quot;", 6, '"' },
    { "&nbsp;", 6, ' ' },
};

// Works through one text once. The text is changed while it is read, so it cannot be parsed a
// second time.
class Parser {
public:
    Parser(char* text, clXMLNode& root)
        : fP(text)
        , fCursor(&root)
    {
    }

    void Run()
    {
        ReadMarkup();
        // This also runs after an early stop, so elements read up to that point still get their
        // full values.
        SetJoinedValues();
    }

private:
    void ReadMarkup()
    {
        fP = std::strchr(fP, '<');
        // fP stands on a '<', or where one was before a text in front of it was ended.
        while (fP != nullptr) {
            // Steps over the '<' without testing it, since ending the text before it may already
            // have replaced it with a zero.
            ++fP;
            if (!Markup())
                return;
            CharacterData();
        }
    }

    // Mixed content: an element's texts are gathered here and its value set once at the end.
    // Appending each piece to the value would copy the whole value again every time.
    void JoinValue(clXMLNode* node, const char* text)
    {
        // For <a>x<b/>y<c/>z</a> the value "x" is set directly; "y" starts the entry with "x" and
        // makes "x y", then "z" makes "x y z". The three text children keep their single pieces.
        const auto [joined, first] = fJoined.try_emplace(node);
        if (first)
            joined->second = node->GetValue();
        joined->second += ' ';
        joined->second += text;
    }

    void SetJoinedValues()
    {
        for (const auto& [node, joined] : fJoined)
            node->SetValue(joined.c_str());
        fJoined.clear();
    }

    // Nodes and attributes share this one count, so the limit covers both together.
    bool Counted() { return fItems++ < kXMLMaxItems; }
    clXMLNode* NewNode(u32 type) { return Counted() ? fCursor->CreateNode(type) : nullptr; }

    // fP stands behind the '<'. The longer "!" forms are tested before the plain '!', which would
    // otherwise take them all as declarations.
    bool Markup()
    {
        if (StartsWith(fP, "!--"))
            return Comment();
        // The number is the length of the opening marker, so the section's text starts right
        // behind it.
        if (StartsWith(fP, "![CDATA["))
            return Section(kXMLCData, 8);
        if (StartsWith(fP, "![INCLUDE["))
            return Section(kXMLInclude, 10);
        // A document type inside an internal subset is read as a plain declaration, so
        // nesting cannot recurse without end.
        if (StartsWith(fP, "!DOCTYPE") && !fInSubset)
            return DocumentType();
        if (*fP == '!')
            return Declaration();
        if (*fP == '?')
            return Instruction();
        if (*fP == '/')
            return ClosingTag();
        return Element();
    }

    bool Comment()
    {
        // The end is searched behind the opening "!--", so its own dashes cannot serve as the
        // closing ones.
        char* end = std::strstr(fP + 3, "-->");
        clXMLNode* node = end != nullptr ? NewNode(kXMLComment) : nullptr;
        if (node == nullptr)
            return false;
        *end = '\0';
        node->SetValueRef(fP + 3);
        fP = end + 3;
        return true;
    }

    bool Section(u32 type, u32 skip)
    {
        char* start = fP + skip;
        char* end = std::strstr(start, "]]>");
        clXMLNode* node = end != nullptr ? NewNode(type) : nullptr;
        if (node == nullptr)
            return false;
        // The end was located before decoding, because the decoder may write its zero on the first
        // ']' of the end mark.
        DecodeXMLText(start, end);
        node->SetValueRef(start);
        fP = end + 3;
        return true;
    }

    // For "!ELEMENT a (b)" the name becomes "ELEMENT" and the value "a (b)", undecoded. A
    // declaration with a keyword only gets no value.
    bool Declaration()
    {
        char* end = std::strchr(fP, '>');
        clXMLNode* node = end != nullptr ? NewNode(kXMLDeclaration) : nullptr;
        if (node == nullptr)
            return false;
        *end = '\0';
        char* keyword = fP + 1;
        char* k = keyword;
        while (*k != '\0' && !IsSpace(*k))
            ++k;
        char* rest = k;
        if (*k != '\0') {
            *k = '\0';
            rest = SkipSpace(k + 1);
        }
        node->SetNameRef(keyword);
        if (*rest != '\0')
            node->SetValueRef(rest);
        fP = end + 1;
        return true;
    }

    bool Instruction()
    {
        // The search starts behind the opening '?', so that one cannot be taken for the end mark.
        char* end = std::strstr(fP + 1, "?>");
        clXMLNode* node = end != nullptr ? NewNode(kXMLProcessingInstruction) : nullptr;
        if (node == nullptr)
            return false;
        *end = '\0';
        char* target = fP + 1;
        char* t = target;
        while (*t != '\0' && !IsSpace(*t))
            ++t;
        node->SetNameRef(target);
        if (*t != '\0') {
            *t = '\0';
            char* data = t + 1;
            DecodeXMLText(data, end);
            // Decoding drops blanks at both ends, so data made of nothing but blanks leaves the
            // instruction without a value.
            if (*data != '\0')
                node->SetValueRef(data);
        }
        fP = end + 2;
        return true;
    }

    bool ClosingTag()
    {
        // Whatever name it carries, it closes the current element.
        char* end = std::strchr(fP, '>');
        if (end == nullptr)
            return false;
        // The root has no parent, so surplus closing tags are passed over and the cursor stays
        // there.
        if (fCursor->GetParent() != nullptr)
            fCursor = fCursor->GetParent();
        fP = end + 1;
        return true;
    }

    // Counts the cursor and its ancestors, so it is 1 at the root. Writing and copying recurse
    // once per level, which makes the limit on it matter beyond the parser.
    u32 Depth() const
    {
        u32 depth = 0;
        for (const clXMLNode* n = fCursor; n != nullptr; n = n->GetParent())
            ++depth;
        return depth;
    }

    bool Element()
    {
        char* tagEnd = std::strchr(fP, '>');
        if (tagEnd == nullptr || Depth() > kXMLMaxDepth)
            return false;
        *tagEnd = '\0';
        clXMLNode* element = NewNode(kXMLElement);
        if (element == nullptr)
            return false;
        char* q = fP;
        if (*q != '\0')
            ++q;
        while (IsNameChar(*q))
            ++q;
        element->SetNameRef(fP);
        // Names are ended only once the tag has been read: the byte after a name may be the
        // "/" or "=" that the reading still needs.
        fEnds.clear();
        // In <br/> the name's end is the '/' itself. It is read for empty first and only then
        // replaced by the zero that ends "br".
        fEnds.push_back(q);
        bool empty = *q == '/';
        const bool read = empty || Attributes(element, q, empty);
        for (char* end : fEnds)
            *end = '\0';
        if (!read)
            return false;
        // An empty element takes no content, so the cursor stays with its parent and no closing
        // tag is expected.
        if (!empty)
            fCursor = element;
        fP = tagEnd + 1;
        return true;
    }

    // The zero written over the tag's '>' is what ends this scan. The result is false when an
    // attribute cannot be made or a quote is not closed, and that ends the whole parse.
    bool Attributes(clXMLNode* element, char* r, bool& empty)
    {
        for (;;) {
            r = SkipSpace(r);
            if (*r == '\0')
                return true;
            if (*r == '/') {
                empty = true;
                return true;
            }
            if (!IsNameChar(*r)) {
                ++r;
                continue;
            }
            char* name = r;
            while (IsNameChar(*r))
                ++r;
            clXMLAttribute* attribute = Counted() ? element->CreateAttribute() : nullptr;
            if (attribute == nullptr)
                return false;
            attribute->SetNameRef(name);
            fEnds.push_back(r);
            char* s = SkipSpace(r);
            // A name without '=' stays an attribute without a value, and r still stands at its
            // end. In <a b/> the next round therefore sees the '/' and sets empty.
            if (*s != '=')
                continue;
            s = SkipSpace(s + 1);
            // An unquoted value is read as the next attribute's name.
            if (*s != '"' && *s != '\'') {
                // <a x=1 y="2"> gives x without a value, an attribute named 1, and y with the
                // value 2.
                r = s;
                continue;
            }
            char* value = s + 1;
            // Searches for the same quote character that opened the value, so the other kind may
            // occur inside it.
            char* close = std::strchr(value, *s);
            if (close == nullptr)
                return false;
            DecodeXMLText(value, close);
            attribute->SetValueRef(value);
            r = close + 1;
        }
    }

    bool DocumentType()
    {
        char* name = SkipSpace(fP + 8);
        char* nameEnd = name;
        if (*nameEnd != '\0' && *nameEnd != '>' && *nameEnd != '[') {
            ++nameEnd;
            while (IsNameChar(*nameEnd))
                ++nameEnd;
        }
        char* idStart = SkipSpace(nameEnd);
        char* idEnd = std::strpbrk(idStart, "[>");
        clXMLNode* node = idEnd != nullptr ? NewNode(kXMLDocumentType) : nullptr;
        if (node == nullptr)
            return false;
        // Saved before any zero is written: in "!DOCTYPE html>" the name ends exactly at the '>',
        // which is overwritten just below.
        const char stop = *idEnd;
        // The name's end byte is given up to the zero even when the identifier starts there.
        if (idStart == nameEnd && idStart != idEnd)
            ++idStart;
        *nameEnd = '\0';
        node->SetNameRef(name);
        if (idStart < idEnd) {
            DecodeXMLText(idStart, idEnd);
            if (*idStart != '\0')
                node->SetValueRef(idStart);
        }
        fP = idEnd + 1;
        return stop == '>' ? true : Subset(node);
    }

    // Declarations and other markup up to the ']' become children of the document type. Characters
    // between them are skipped, not stored as text. A false result ends the whole parse, so cursor
    // and flag are put back only on success.
    bool Subset(clXMLNode* node)
    {
        clXMLNode* outside = fCursor;
        fCursor = node;
        fInSubset = true;
        for (;;) {
            fP = SkipSpace(fP);
            if (*fP == ']') {
                char* end = std::strchr(fP, '>');
                if (end == nullptr)
                    return false;
                fP = end + 1;
                break;
            }
            if (*fP == '\0')
                return false;
            if (*fP != '<') {
                ++fP;
                continue;
            }
            ++fP;
            if (!Markup())
                return false;
        }
        fCursor = outside;
        fInSubset = false;
        return true;
    }

    void CharacterData()
    {
        // Blanks between two tags make no text node, so the line breaks the writer adds do not
        // come back as content.
        fP = SkipSpace(fP);
        if (*fP == '<')
            return;
        char* next = std::strchr(fP, '<');
        char* end = next != nullptr ? next : fP + std::strlen(fP);
        if (fP < end) {
            DecodeXMLText(fP, end);
            // Each piece becomes a text child and also goes into the value of the element around
            // it: the first by reference, later ones through JoinValue.
            if (*fP != '\0') {
                clXMLNode* text = NewNode(kXMLText);
                if (text != nullptr)
                    text->SetValueRef(fP);
                if (fCursor->GetValue() == nullptr)
                    fCursor->SetValueRef(fP);
                else
                    JoinValue(fCursor, fP);
            }
        }
        // Null when no further '<' exists, which ends the main loop.
        fP = next;
    }

    char* fP;
    clXMLNode* fCursor;
    bool fInSubset = false;
    u32 fItems = 0;
    std::vector<char*> fEnds;
    std::unordered_map<clXMLNode*, std::string> fJoined;
};

} // namespace

// Shortens the text in place: runs of blanks become one, blanks at both ends go, and known
// entities become their character, so "  a &amp;  b " turns into "a & b". Output never passes
// input, but the closing zero may land on *end, which must be writable and no longer needed.
void DecodeXMLText(char* begin, char* end)
{
    char* out = begin;
    bool blank = false;
    for (char* p = begin; p < end;) {
        if (IsSpace(*p)) {
            // A blank is only noted here and written before the next character, so a trailing one
            // disappears. At the very start out equals begin and nothing is noted.
            blank = out != begin;
            ++p;
            continue;
        }
        if (blank) {
            *out++ = ' ';
            blank = false;
        }
        char c = *p;
        u32 used = 1;
        if (c == '&') {
            // A replaced character is not looked at again: "&amp;lt;" becomes "&lt;" and not "<".
            // An unknown entity is copied as it stands. The blank from &nbsp; is written directly,
            // so two in a row stay two.
            for (const Entity& entity : kEntities) {
                if (u64(end - p) >= entity.length && std::memcmp(p, entity.text, entity.length) == 0) {
                    c = entity.character;
                    used = entity.length;
                    break;
                }
            }
        }
        *out++ = c;
        p += used;
    }
    *out = '\0';
}

// The nodes keep pointing into text, so the caller must hold it for as long as the tree is used. A
// null text leaves root unchanged.
void ParseXMLText(char* text, clXMLNode& root)
{
    if (text != nullptr)
        Parser(text, root).Run();
}
