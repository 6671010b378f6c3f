// The element path the XML document window shows under the text after a pause in typing,
// taken with the caret at the end of a generated 41 MB document: the worst place, since
// the path is read from the caret back to the start (or to the nearest checkpoint).

#include "document/PlainTextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumXMLParser.h"

#include <benchmark/benchmark.h>

namespace {

QString sample()
{
    QString out = QStringLiteral("<?xml version=\"1.0\"?>\n<katalog>\n");
    int id = 0;
    while (out.size() < 41 * 1000 * 1000) {
        out += QStringLiteral("  <pozycja id=\"") + QString::number(id++) +
               QStringLiteral("\">\n    <nazwa>Zażółć gęślą jaźń</nazwa>\n"
                              "    <!-- uwaga -->\n    <opis><![CDATA[a < b && c > d]]></opis>\n"
                              "    <cena waluta=\"PLN\"/>\n  </pozycja>\n");
    }
    out += QStringLiteral("  <ostatnia><wewnatrz>");
    return out;
}

struct Document {
    PlainTextView view;
    CompletionProviders providers{QStringLiteral(TALDRIX_BENCH_PROGRAM_FOLDER)};
    Document()
    {
        view.text.SetTextStr(sample());
        view.caret = view.text.TextLength();
        view.key = QStringLiteral("xml");
    }
};

void Check(benchmark::State& state, const QString& path)
{
    if (!path.endsWith(QStringLiteral("<b>ostatnia</b> :: <b>wewnatrz</b>")))
        state.SkipWithError("wrong path");
}

// The first pause after the document opened, or after a change near its start: the read
// goes back to the start.
void BM_XmlPathFirstRead(benchmark::State& state)
{
    Document d;
    for (auto _ : state) {
        d.view.text.SetChar(1, d.view.text.Chars(1));  // a change at the start
        Check(state, d.providers.XMLParser()->GetPath(d.view));
    }
    state.SetBytesProcessed(state.iterations() * qint64(d.view.caret) * 2);
}
BENCHMARK(BM_XmlPathFirstRead)->Unit(benchmark::kMillisecond);

// Typing at the end: a character, then the pause's read.
void BM_XmlPathWhileTyping(benchmark::State& state)
{
    Document d;
    (void)d.providers.XMLParser()->GetPath(d.view);
    for (auto _ : state) {
        d.view.text.InsertTxt(QStringLiteral("x"), d.view.caret);
        ++d.view.caret;
        Check(state, d.providers.XMLParser()->GetPath(d.view));
    }
}
BENCHMARK(BM_XmlPathWhileTyping)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
