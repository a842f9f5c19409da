// An XML document with a cursor: read by an in-place parser from a plain or zlib-compressed
// file, written back with CR LF line ends.
#pragma once

#include "library/core/clMemory.h"
#include "library/core/clXMLNode.h"

#include <string>

class clFile;

class clXMLDocument : public clXMLNode {
public:
    clXMLDocument();
    ~clXMLDocument() override;

    // Clears the tree and frees the text; an empty root with the cursor at it.
    void Reset();
    // The node's Clear would leave the cursor on a deleted node; a document resets instead.
    void Clear() { Reset(); }

    // True when the file could be read; a document that ends early gives what was built.
    bool Load(const char* path);
    // False when the file cannot be read or unpacked (or unpacks beyond 64 MiB).
    bool LoadCompressed(const char* path);
    // Parses a copy of the text, which the document keeps.
    void Parse(const char* text, u64 length);

    // Both write a new file beside the old one and rename it over it, so a failure leaves
    // the old file whole. SaveCompressed fails when compression fails.
    bool Save(const char* path) const;
    bool SaveCompressed(const char* path) const;
    // Writes the document into an open file at its position.
    bool Write(clFile& file) const;
    // The text Save writes.
    std::string ToText() const;

    clXMLNode* GetCursor() const { return fCursor; }
    void Rewind() { fCursor = this; }
    void SetCursor(clXMLNode* node);
    clXMLNode* Parent();
    bool FirstChild();
    bool NextSibling();
    bool Child(u32 index);
    bool FindChild(const char* name);
    bool FindNextSibling(const char* name);

    // Editing at the cursor.
    clXMLNode* AddChild(const char* name);
    clXMLNode* FindOrAddChild(const char* name);
    void RemoveChild(const char* name);
    void RemoveCurrent();
    clXMLNode* AppendCopy(const clXMLDocument& document);
    u32 CopyChildren(const clXMLDocument& document, u32* before);

    // Attributes of the cursor node.
    void SetAttribute(const char* name, const char* text);
    void SetAttribute(const char* name, int value);
    void SetAttribute(const char* name, bool value);
    void SetAttribute(const char* name, double value);
    void RemoveAttribute(const char* name);
    const char* GetAttribute(const char* name) const;
    // A missing attribute, or one without a value, leaves the variable as it was.
    void GetAttribute(const char* name, u32& value) const;
    void GetAttribute(const char* name, i32& value) const;
    void GetAttribute(const char* name, double& value) const;
    void GetAttribute(const char* name, bool& value) const;

    const char* GetName() const;
    // Children of the cursor with the name; all of them for a null name.
    u32 CountChildren(const char* name) const;

private:
    // Parses the terminated text in fText.
    void ParseText();
    bool SaveBytes(const char* path, const void* data, u64 length) const;

    clXMLNode* fCursor;
    // Parsed names and values point into this block.
    clMemory fText;
};
