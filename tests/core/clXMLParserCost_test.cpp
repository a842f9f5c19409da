// What parsing costs in memory, counted by this program's own operator new: mixed content must
// not copy an element's joined value once per piece of text.
#include "library/core/clXMLDocument.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {

thread_local bool tCounting = false;
thread_local u64 tAllocated = 0;

void* Allocate(std::size_t size)
{
    if (tCounting)
        tAllocated += size;
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

// "<a>" and pieces "wordN <b/>", one text and one empty element each.
std::string MixedContent(int pieces)
{
    std::string text = "<a>";
    for (int i = 0; i < pieces; ++i)
        text += "word" + std::to_string(i % 10) + " <b/>";
    return text + "</a>";
}

u64 BytesAllocatedToParse(const std::string& text, std::string* value)
{
    clXMLDocument document;
    tAllocated = 0;
    tCounting = true;
    document.Parse(text.data(), text.size());
    tCounting = false;
    if (document.FindChild("a") && document.GetCursor()->GetValue())
        *value = document.GetCursor()->GetValue();
    return tAllocated;
}

} // namespace

TEST(clXMLParserCost, MixedContentGrowsInProportionToTheDocument)
{
    std::string value;
    const u64 single = BytesAllocatedToParse(MixedContent(2000), &value);
    ASSERT_EQ(value.size(), 2000u * 6 - 1);
    EXPECT_EQ(value.substr(0, 12), "word0 word1 ");
    const u64 twice = BytesAllocatedToParse(MixedContent(4000), &value);
    EXPECT_EQ(value.size(), 4000u * 6 - 1);
    // Twice the pieces cost about twice the memory; a copy per piece made it four times.
    EXPECT_LT(double(twice), 2.5 * double(single)) << single << " then " << twice;
}
