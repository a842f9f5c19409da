// Parsing a 10 MB document of mixed content (texts between empty elements, as in a help page):
// it must take well under a second, so the joined values of elements cannot be rebuilt for
// every piece of text.
#include "library/core/clXMLDocument.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string MixedDocument(u64 size)
{
    std::string text = "<?xml version='1.0'?>\r\n<page>";
    for (u32 i = 0; text.size() < size; ++i) {
        text += "<p>Match two free tiles of the same face <b>";
        text += std::to_string(i);
        text += "</b> and they leave the board <br/> for good &amp; all.</p>\r\n";
    }
    return text + "</page>\r\n";
}

std::string OneElementDocument(u64 size)
{
    std::string text = "<page>";
    while (text.size() < size)
        text += "a word between breaks <br/>";
    return text + "</page>";
}

void Parse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        clXMLDocument document;
        document.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(document.GetChildCount());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(text.size()));
}

void BM_ParseTenMegabytesOfParagraphs(benchmark::State& state)
{
    Parse(state, MixedDocument(10u << 20));
}
BENCHMARK(BM_ParseTenMegabytesOfParagraphs)->Unit(benchmark::kMillisecond);

// All the text in one element: the value that mixed content joins grows to the whole document.
void BM_ParseTenMegabytesInOneElement(benchmark::State& state)
{
    Parse(state, OneElementDocument(10u << 20));
}
BENCHMARK(BM_ParseTenMegabytesInOneElement)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
