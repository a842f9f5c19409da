/*
 * Implements the tree that the parser fills and the document edits. A node owns its children and
 * attributes through unique_ptr, so pointers handed out stay valid while the lists grow and end
 * when the item is removed or its owner is cleared or deleted. Each child points back to its
 * parent, and sibling lookups and removal find their position through that pointer. Texts are
 * borrowed or owned by clXMLText, and copying a text, attribute or node makes owned ones. Running
 * out of memory while adding a node or attribute gives null.
 */
#include "library/core/clXMLNode.h"

#include <cstring>
#include <new>

// Assignment makes an owned copy even when the other text is only borrowed.
clXMLText& clXMLText::operator=(const clXMLText& other)
{
    if (this != &other)
        Copy(other.fText);
    return *this;
}

void clXMLText::Copy(const char* text)
{
    if (text == nullptr) {
        fOwned.reset();
        fText = nullptr;
        return;
    }
    // The new copy is made before the old buffer goes: text may point into it.
    const u64 length = std::strlen(text);
    auto owned = std::make_unique<char[]>(length + 1);
    std::memcpy(owned.get(), text, length + 1);
    fOwned = std::move(owned);
    fText = fOwned.get();
}

// Moving the start forward within an owned text, say from "  ab" to its "ab", must not free the
// buffer, or fText would dangle. The test includes the terminating zero, so an empty tail counts
// as inside too.
void clXMLText::Refer(const char* text)
{
    // A text inside the own buffer keeps the buffer alive.
    const char* owned = fOwned.get();
    fText = text;
    if (owned != nullptr && !(text >= owned && text <= owned + std::strlen(owned)))
        fOwned.reset();
}

clXMLNode::clXMLNode(u32 type, clXMLNode* parent)
    : fParent(parent)
    , fType(type)
{
}

clXMLNode::~clXMLNode() = default;

clXMLNode* clXMLNode::CreateNode(u32 type)
{
    try {
        fChildren.push_back(std::make_unique<clXMLNode>(type, this));
        return fChildren.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

clXMLAttribute* clXMLNode::CreateAttribute()
{
    try {
        fAttributes.push_back(std::make_unique<clXMLAttribute>());
        return fAttributes.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void clXMLNode::AppendValue(const char* text)
{
    if (text == nullptr || *text == '\0' || fValue.Get() == nullptr)
        return;
    const u64 old = std::strlen(fValue.Get());
    const u64 added = std::strlen(text);
    // Room for both texts, the blank and the zero: "ab" and "cd" need 2 + 1 + 2 + 1 = 6 bytes. The
    // joined text is complete before Copy drops the old value, so text may point into that value.
    auto joined = std::make_unique<char[]>(old + 1 + added + 1);
    std::memcpy(joined.get(), fValue.Get(), old);
    joined[old] = ' ';
    std::memcpy(joined.get() + old + 1, text, added + 1);
    fValue.Copy(joined.get());
}

clXMLNode* clXMLNode::GetChild(u32 index) const
{
    return index < fChildren.size() ? fChildren[index].get() : nullptr;
}

clXMLNode* clXMLNode::FindChild(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& child : fChildren) {
        if (child->IsElementNamed(name))
            return child.get();
    }
    return nullptr;
}

clXMLNode* clXMLNode::GetNextSibling() const
{
    // For the last child the index is one past the end, which GetChild answers with null.
    return fParent != nullptr ? fParent->GetChild(GetIndex() + 1) : nullptr;
}

// A null name accepts any type of node, while a name matches elements only. The root has no
// siblings.
clXMLNode* clXMLNode::FindNextSibling(const char* name) const
{
    if (fParent == nullptr)
        return nullptr;
    for (u32 i = GetIndex() + 1; i < fParent->GetChildCount(); ++i) {
        clXMLNode* sibling = fParent->GetChild(i);
        if (name == nullptr)
            return sibling;
        if (sibling->IsElementNamed(name))
            return sibling;
    }
    return nullptr;
}

// The name must not be null, as strcmp reads it; the lookups test for that before they call this.
bool clXMLNode::IsElementNamed(const char* name) const
{
    return fType == kXMLElement && GetName() != nullptr && std::strcmp(GetName(), name) == 0;
}

// Searches the parent's list from the front, so the cost grows with the number of siblings.
u32 clXMLNode::GetIndex() const
{
    if (fParent == nullptr)
        return 0;
    for (u32 i = 0; i < fParent->fChildren.size(); ++i) {
        if (fParent->fChildren[i].get() == this)
            return i;
    }
    return 0;
}

clXMLAttribute* clXMLNode::GetAttribute(u32 index) const
{
    return index < fAttributes.size() ? fAttributes[index].get() : nullptr;
}

// Gives the first match when a name occurs twice. index is written only on success.
clXMLAttribute* clXMLNode::FindAttribute(const char* name, u32* index) const
{
    if (name == nullptr)
        return nullptr;
    for (u32 i = 0; i < fAttributes.size(); ++i) {
        const char* own = fAttributes[i]->GetName();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            if (index != nullptr)
                *index = i;
            return fAttributes[i].get();
        }
    }
    return nullptr;
}

// Walks from this node up to the root. The copy functions use it to refuse a source that contains
// the destination.
bool clXMLNode::IsSelfOrAncestor(const clXMLNode* node) const
{
    for (const clXMLNode* p = this; p != nullptr; p = p->fParent) {
        if (p == node)
            return true;
    }
    return false;
}

clXMLNode* clXMLNode::AppendCopy(const clXMLNode* node)
{
    // A node copied into its own subtree would grow while it is copied.
    if (node == nullptr || IsSelfOrAncestor(node))
        return nullptr;
    clXMLNode* copy = CreateNode(node->fType);
    if (copy == nullptr)
        return nullptr;
    copy->fName = node->fName;
    copy->fValue = node->fValue;
    copy->CopyAttributes(node);
    copy->CopyChildren(node);
    return copy;
}

void clXMLNode::CopyAttributes(const clXMLNode* node)
{
    // Copying a node's attributes onto itself would grow the list while the loop runs over it.
    if (node == nullptr || node == this)
        return;
    // Names already present are not replaced: the copies go behind them, and FindAttribute keeps
    // finding the earlier one.
    for (const auto& attribute : node->fAttributes)
        AddAttributeCopy(attribute.get());
}

// Copies each child with its whole subtree and appends it behind the children already here.
void clXMLNode::CopyChildren(const clXMLNode* node)
{
    if (node == nullptr || IsSelfOrAncestor(node))
        return;
    const u32 count = node->GetChildCount();
    for (u32 i = 0; i < count; ++i)
        AppendCopy(node->GetChild(i));
}

clXMLAttribute* clXMLNode::AddAttributeCopy(const clXMLAttribute* attribute)
{
    if (attribute == nullptr)
        return nullptr;
    try {
        fAttributes.push_back(std::make_unique<clXMLAttribute>(*attribute));
        return fAttributes.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The parent's erase deletes this node, so no member may be used after the call.
void clXMLNode::Remove()
{
    if (fParent != nullptr)
        fParent->RemoveChild(GetIndex());
}

void clXMLNode::RemoveChild(u32 index)
{
    if (index < fChildren.size())
        fChildren.erase(fChildren.begin() + index);
}

void clXMLNode::RemoveAttribute(u32 index)
{
    if (index < fAttributes.size())
        fAttributes.erase(fAttributes.begin() + index);
}

// Removes the first attribute of that name; a later duplicate stays.
void clXMLNode::RemoveAttribute(const char* name)
{
    u32 index = 0;
    if (FindAttribute(name, &index) != nullptr)
        RemoveAttribute(index);
}

bool clXMLNode::MoveChild(u32 from, u32 to)
{
    if (from >= fChildren.size() || to >= fChildren.size())
        return false;
    auto moved = std::move(fChildren[from]);
    fChildren.erase(fChildren.begin() + from);
    // to is the final position, counted after the removal: moving 0 to 2 in A B C leaves B C, and
    // inserting at 2 gives B C A.
    fChildren.insert(fChildren.begin() + to, std::move(moved));
    return true;
}

void clXMLNode::Clear()
{
    fChildren.clear();
    fAttributes.clear();
    fName.Copy(nullptr);
    fValue.Copy(nullptr);
    fType = kXMLNone;
    fParent = nullptr;
}
