// The tree of an XML document: nodes with attributes and children. Names and values point into
// the document's text after parsing, at a caller's text when set by reference, or at a buffer
// of their own when set by copy.
#pragma once

#include "library/core/clTypes.h"

#include <memory>
#include <vector>

enum clXMLNodeType : u32 {
    kXMLNone = 0,
    kXMLDocument = 1,
    kXMLElement = 2,
    kXMLText = 3,
    kXMLProcessingInstruction = 4,
    kXMLComment = 5,
    kXMLCData = 6,
    kXMLInclude = 7,
    kXMLDocumentType = 8,
    kXMLDeclaration = 9,
};

// One text that is either borrowed or owned: a null text is "none".
class clXMLText {
public:
    clXMLText() = default;
    clXMLText(const clXMLText& other) { Copy(other.fText); }
    clXMLText& operator=(const clXMLText& other);

    void Copy(const char* text);
    void Refer(const char* text);
    const char* Get() const { return fText; }

private:
    const char* fText = nullptr;
    std::unique_ptr<char[]> fOwned;
};

class clXMLAttribute {
public:
    const char* GetName() const { return fName.Get(); }
    const char* GetValue() const { return fValue.Get(); }
    // Copies: a null text empties it.
    void SetName(const char* text) { fName.Copy(text); }
    void SetValue(const char* text) { fValue.Copy(text); }
    // Points at the caller's text, which must outlive the attribute.
    void SetNameRef(const char* text) { fName.Refer(text); }
    void SetValueRef(const char* text) { fValue.Refer(text); }

private:
    clXMLText fName;
    clXMLText fValue;
};

class clXMLNode {
public:
    explicit clXMLNode(u32 type = kXMLNone, clXMLNode* parent = nullptr);
    clXMLNode(const clXMLNode&) = delete;
    clXMLNode& operator=(const clXMLNode&) = delete;
    virtual ~clXMLNode();

    u32 GetType() const { return fType; }
    clXMLNode* GetParent() const { return fParent; }
    const char* GetName() const { return fName.Get(); }
    const char* GetValue() const { return fValue.Get(); }
    u32 GetChildCount() const { return u32(fChildren.size()); }
    u32 GetAttributeCount() const { return u32(fAttributes.size()); }

    clXMLNode* CreateNode(u32 type);
    clXMLAttribute* CreateAttribute();

    void SetName(const char* text) { fName.Copy(text); }
    void SetValue(const char* text) { fValue.Copy(text); }
    void SetNameRef(const char* text) { fName.Refer(text); }
    void SetValueRef(const char* text) { fValue.Refer(text); }
    // Old value, one blank, text; nothing for an empty text or a node without a value.
    void AppendValue(const char* text);

    // Lookups by name find elements only: a document type or an instruction also carries a
    // name, but not a tag name.
    bool IsElementNamed(const char* name) const;
    clXMLNode* GetChild(u32 index) const;
    clXMLNode* FindChild(const char* name) const;
    clXMLNode* GetNextSibling() const;
    // A null name gives the next sibling.
    clXMLNode* FindNextSibling(const char* name) const;
    // Position among the parent's children; 0 when there is no parent.
    u32 GetIndex() const;
    clXMLAttribute* GetAttribute(u32 index) const;
    clXMLAttribute* FindAttribute(const char* name, u32* index = nullptr) const;

    // Deep copies. Every text of a copy is its own: a copy may outlive the document that
    // the original's texts point into.
    clXMLNode* AppendCopy(const clXMLNode* node);
    void CopyAttributes(const clXMLNode* node);
    void CopyChildren(const clXMLNode* node);
    clXMLAttribute* AddAttributeCopy(const clXMLAttribute* attribute);

    // Removes this node from its parent and deletes it; nothing for a node without parent.
    void Remove();
    void RemoveChild(u32 index);
    void RemoveAttribute(u32 index);
    void RemoveAttribute(const char* name);
    bool MoveChild(u32 from, u32 to);
    // Deletes children, attributes and texts; type 0, no parent.
    void Clear();

protected:
    bool IsSelfOrAncestor(const clXMLNode* node) const;
    void SetType(u32 type) { fType = type; }

private:
    clXMLNode* fParent;
    u32 fType;
    clXMLText fName;
    clXMLText fValue;
    std::vector<std::unique_ptr<clXMLAttribute>> fAttributes;
    std::vector<std::unique_ptr<clXMLNode>> fChildren;
};
