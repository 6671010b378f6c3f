// Parsing a generated data file of about 8 MB: the program's reader (from the decoded text,
// and from the file's bytes with the decoding) beside libxml2 building its tree.

#include "storage/LumFMXMLReader.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <random>

namespace {

// The text is built on the first call and kept in a static, so later calls return the same bytes;
// the fixed seed 7 repeats the same item counts and numbers on every run.
const QByteArray& sample()
{
    static const QByteArray bytes = [] {
        std::mt19937 rng(7);
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sfiles>\n";
        int id = 0;
        // The size is tested only between variants, so the last one is completed and the text ends
        // slightly above 8 MiB, still well formed.
        while (out.size() < 8 * 1024 * 1024) {
            out += "  <variant ext=\"c;h\" name=\"Wariant " + QByteArray::number(id++) +
                   "\" compiler=\"gcc\" params='-Wall \"%f\"'>\n";
            // rng() % 6 is 0 to 5, giving 1 to 6 items: a remainder of 3 makes four, keyed k0 to
            // k3.
            const int items = 1 + static_cast<int>(rng() % 6);
            for (int i = 0; i < items; ++i)
                out += "    <item key=\"k" + QByteArray::number(i) + "\" enabled=\"tak\">Zażółć gęślą jaźń &lt;" +
                       QByteArray::number(static_cast<uint>(rng())) + "&gt;</item>\n";
            out += "    <!-- komentarz -->\n    <code><![CDATA[if (a < b) { run(); }]]></code>\n  </variant>\n";
        }
        out += "</sfiles>\n";
        return out;
    }();
    return bytes;
}

void BM_TaldrixParseText(benchmark::State& state)
{
    // Decoding happens before the timed loop, so this case measures parsing alone.
    const QString text = TXMLDocument::DecodeFileText(sample());
    for (auto _ : state) {
        auto doc = TXMLBuffers::ParseXMLCode(text);
        benchmark::DoNotOptimize(doc->DocumentElement());
    }
    // Throughput counts the encoded file's bytes rather than the decoded text's, which keeps the
    // three rates comparable.
    state.SetBytesProcessed(state.iterations() * sample().size());
}

void BM_TaldrixDecodeAndParse(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = TXMLBuffers::ParseXMLCode(TXMLDocument::DecodeFileText(sample()));
        benchmark::DoNotOptimize(doc->DocumentElement());
    }
    state.SetBytesProcessed(state.iterations() * sample().size());
}

void BM_Libxml2ReadMemory(benchmark::State& state)
{
    const QByteArray& bytes = sample();
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "sample.xml", nullptr,
                                      XML_PARSE_NONET);
        benchmark::DoNotOptimize(doc);
        // The caller owns the tree from xmlReadMemory; releasing it here keeps memory level
        // between iterations and puts the release inside the measured time.
        xmlFreeDoc(doc);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

}  // namespace

BENCHMARK(BM_TaldrixParseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaldrixDecodeAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libxml2ReadMemory)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
