// The text store side by side with QTextDocument and QScintilla on the same generated
// texts (1, 10 and 50 MiB of code-like ASCII lines ending in LF) and the same operations:
// load UTF-8 bytes, insert one character at 0 %, 50 % and 100 %, paste 100 000 lines in
// the middle, delete 10 MB (10^7 characters) from the middle. Only the operation itself is timed (manual
// time); putting the text back for the next iteration is not. Edits are timed after one
// untimed round of the same edit and its undoing, so a one-off growth of a buffer (a
// reallocation the first time text goes in at the start) does not dominate a keystroke.
// At the end a table of the times and the ratios ours / peer is printed in Markdown.
//
//   bench_textstore [--benchmark_filter=...] [--sizes=1,10,50]

// QScintilla's headers use the plain Qt keywords (signals:); this file is the only one
// that includes them.
#undef QT_NO_KEYWORDS

#include "engine/ecMemoStrings.h"
#include "platform/Stream.h"

#include <Qsci/qsciscintillabase.h>
#include <QApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr qsizetype kMiB = 1024 * 1024;
constexpr int kPasteLines = 100000;
constexpr qsizetype kDeleteBytes = 10'000'000;  // 10 MB: fits in the middle of the 10 MiB text too

// Lines of 0-100 characters that look like source code; the same bytes on every run.
QByteArray GenerateText(qsizetype size)
{
    static const char* const words[] = {"if",    "(",     ")",      "{",   "}",     "return", "value", "=",
                                        "count", "+",     "1;",     "for", "int",   "i",      "<",     "item",
                                        "->",    "Next",  "const",  "auto", "name", "\"text\"", "0;",   "//"};
    std::mt19937 rng(20240601);
    QByteArray out;
    out.reserve(size + 128);
    while (out.size() < size) {
        const int indent = int(rng() % 4) * 4;
        out.append(indent, ' ');
        const int n = int(rng() % 14);
        for (int i = 0; i < n; ++i) {
            out.append(words[rng() % std::size(words)]);
            out.append(' ');
        }
        out.append('\n');
    }
    out.truncate(size - 1);
    out.append('\n');
    return out;
}

QByteArray PasteLines()
{
    QByteArray out;
    for (int i = 0; i < kPasteLines; ++i)
        out.append("    pasted line ").append(QByteArray::number(i)).append(";\n");
    return out;
}

const QByteArray& Text(int mib)
{
    static std::map<int, QByteArray> texts;
    auto it = texts.find(mib);
    if (it == texts.end())
        it = texts.emplace(mib, GenerateText(mib * kMiB)).first;
    return it->second;
}

const QByteArray& Paste()
{
    static const QByteArray paste = PasteLines();
    return paste;
}

using Clock = std::chrono::steady_clock;

template <typename F>
double Seconds(F&& f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------
// The three engines behind one face. Positions are characters; the texts are ASCII, so
// they are bytes for QScintilla too. QTextDocument counts a block separator per line
// break, which LF-only texts make the same count.

struct Engine {
    virtual ~Engine() = default;
    virtual void Load(const QByteArray& utf8) = 0;
    virtual void Insert(qsizetype pos, const QByteArray& ascii) = 0;
    virtual void Delete(qsizetype pos, qsizetype count) = 0;
    virtual qsizetype Length() const = 0;
    virtual int Lines() const = 0;
};

struct StoreEngine : Engine {
    TSyntMemoStrings store;
    StoreEngine()
    {
        store.TextCoding = tcUTF8;
        store.SkipSignature = true;
    }
    void Load(const QByteArray& utf8) override
    {
        TMemoryStream stream(utf8);
        store.LoadFromStream(stream);
    }
    void Insert(qsizetype pos, const QByteArray& ascii) override { store.InsertTxt(QString::fromLatin1(ascii), int(pos)); }
    void Delete(qsizetype pos, qsizetype count) override { store.DeleteTxt(int(pos), int(count)); }
    qsizetype Length() const override { return store.TextLength(); }
    int Lines() const override { return store.Count(); }
};

struct DocumentEngine : Engine {
    QTextDocument doc;
    DocumentEngine() { doc.setUndoRedoEnabled(false); }
    void Load(const QByteArray& utf8) override { doc.setPlainText(QString::fromUtf8(utf8)); }
    void Insert(qsizetype pos, const QByteArray& ascii) override
    {
        QTextCursor c(&doc);
        c.setPosition(int(pos));
        c.insertText(QString::fromLatin1(ascii));
    }
    void Delete(qsizetype pos, qsizetype count) override
    {
        QTextCursor c(&doc);
        c.setPosition(int(pos));
        c.setPosition(int(pos + count), QTextCursor::KeepAnchor);
        c.removeSelectedText();
    }
    qsizetype Length() const override { return doc.characterCount() - 1; }
    int Lines() const override { return doc.blockCount(); }
};

struct ScintillaEngine : Engine {
    QsciScintillaBase sci;
    ScintillaEngine()
    {
        sci.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001UL);
        sci.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        // Nobody listens to change notices here, as nobody listens to the other two; left
        // on, the widget's handling of each notice costs milliseconds that grow with the
        // position of the change (measured: 2.5 ms at the middle of 1 MiB), which would
        // flatter the comparison.
        sci.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    }
    void Load(const QByteArray& utf8) override { sci.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, utf8.constData()); }
    void Insert(qsizetype pos, const QByteArray& ascii) override
    {
        sci.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(pos), ascii.constData());
    }
    void Delete(qsizetype pos, qsizetype count) override
    {
        sci.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(pos), long(count));
    }
    qsizetype Length() const override { return sci.SendScintilla(QsciScintillaBase::SCI_GETLENGTH); }
    int Lines() const override { return int(sci.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)); }
};

const char* const kEngines[] = {"TextStore", "QTextDocument", "QScintilla"};

std::unique_ptr<Engine> MakeEngine(int which)
{
    switch (which) {
    case 0: return std::make_unique<StoreEngine>();
    case 1: return std::make_unique<DocumentEngine>();
    default: return std::make_unique<ScintillaEngine>();
    }
}

// ---------------------------------------------------------------------------------------
// Operations

void BM_Load(benchmark::State& state, int which, int mib)
{
    const QByteArray& text = Text(mib);
    for (auto _ : state) {
        auto engine = MakeEngine(which);
        state.SetIterationTime(Seconds([&] { engine->Load(text); }));
        if (engine->Length() != text.size())
            state.SkipWithError("loaded length differs");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_InsertChar(benchmark::State& state, int which, int mib, int percent)
{
    auto engine = MakeEngine(which);
    engine->Load(Text(mib));
    const qsizetype length = engine->Length();
    // A line start near the wanted place, so no engine meets a CR LF question.
    qsizetype pos = length * percent / 100;
    if (percent == 50)
        pos = Text(mib).indexOf('\n', pos) + 1;
    const QByteArray one("x");
    engine->Insert(pos, one);
    engine->Delete(pos, 1);
    for (auto _ : state) {
        state.SetIterationTime(Seconds([&] { engine->Insert(pos, one); }));
        engine->Delete(pos, 1);
    }
    if (engine->Length() != length)
        state.SkipWithError("text not restored");
}

void BM_Paste(benchmark::State& state, int which, int mib)
{
    auto engine = MakeEngine(which);
    engine->Load(Text(mib));
    const int lines = engine->Lines();
    const qsizetype pos = Text(mib).indexOf('\n', Text(mib).size() / 2) + 1;
    const QByteArray& paste = Paste();
    engine->Insert(pos, paste);
    engine->Delete(pos, paste.size());
    for (auto _ : state) {
        state.SetIterationTime(Seconds([&] { engine->Insert(pos, paste); }));
        if (engine->Lines() != lines + kPasteLines)
            state.SkipWithError("paste did not add its lines");
        engine->Delete(pos, paste.size());
    }
}

void BM_Delete(benchmark::State& state, int which, int mib)
{
    auto engine = MakeEngine(which);
    const QByteArray& text = Text(mib);
    engine->Load(text);
    const qsizetype pos = (text.size() - kDeleteBytes) / 2;
    const QByteArray removed = text.mid(pos, kDeleteBytes);
    engine->Delete(pos, kDeleteBytes);
    engine->Insert(pos, removed);
    for (auto _ : state) {
        state.SetIterationTime(Seconds([&] { engine->Delete(pos, kDeleteBytes); }));
        if (engine->Length() != text.size() - kDeleteBytes)
            state.SkipWithError("delete removed another amount");
        engine->Insert(pos, removed);
    }
}

// ---------------------------------------------------------------------------------------
// Collecting the times for the ratio table

struct Key {
    std::string op;
    int mib;
    friend bool operator<(const Key& a, const Key& b) { return std::tie(a.mib, a.op) < std::tie(b.mib, b.op); }
};

class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<Key, std::map<std::string, double>> times;  // seconds per operation
    std::vector<Key> order;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            // Names: "<op>/<engine>/<mib>MiB".
            const std::string name = run.benchmark_name();
            const auto a = name.find('/'), b = name.find('/', a + 1), c = name.find("MiB", b + 1);
            if (a == std::string::npos || b == std::string::npos || c == std::string::npos)
                continue;
            const Key key{name.substr(0, a), std::stoi(name.substr(b + 1, c - b - 1))};
            if (!times.count(key))
                order.push_back(key);
            times[key][name.substr(a + 1, b - a - 1)] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
};

std::string Format(double seconds)
{
    char buf[32];
    if (seconds >= 1)
        std::snprintf(buf, sizeof buf, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(buf, sizeof buf, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.1f µs", seconds * 1e6);
    return buf;
}

std::string Ratio(const std::map<std::string, double>& t, const char* peer)
{
    const auto ours = t.find("TextStore"), other = t.find(peer);
    if (ours == t.end() || other == t.end() || other->second <= 0)
        return "—";
    char buf[32];
    const double r = ours->second / other->second;
    std::snprintf(buf, sizeof buf, r >= 100 ? "%.0f" : r >= 10 ? "%.1f" : "%.2f", r);
    return buf;
}

void PrintTable(const TableReporter& reporter)
{
    std::printf("\n| operation | text | TextStore | QTextDocument | QScintilla | ours / QTextDocument | ours / QScintilla |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const Key& key : reporter.order) {
        const auto& t = reporter.times.at(key);
        auto cell = [&](const char* engine) {
            const auto it = t.find(engine);
            return it == t.end() ? std::string("—") : Format(it->second);
        };
        std::printf("| %s | %d MiB | %s | %s | %s | %s | %s |\n", key.op.c_str(), key.mib, cell("TextStore").c_str(),
                    cell("QTextDocument").c_str(), cell("QScintilla").c_str(), Ratio(t, "QTextDocument").c_str(),
                    Ratio(t, "QScintilla").c_str());
    }
}

void Register(const std::vector<int>& sizes)
{
    for (int mib : sizes) {
        for (int e = 0; e < 3; ++e) {
            const std::string tail = std::string("/") + kEngines[e] + "/" + std::to_string(mib) + "MiB";
            benchmark::RegisterBenchmark(("LoadUtf8" + tail).c_str(), BM_Load, e, mib)->UseManualTime()->Unit(benchmark::kMillisecond);
            for (int percent : {0, 50, 100})
                benchmark::RegisterBenchmark(("InsertChar" + std::to_string(percent) + "%" + tail).c_str(), BM_InsertChar, e,
                                             mib, percent)
                    ->UseManualTime()
                    ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Paste100kLines" + tail).c_str(), BM_Paste, e, mib)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            if (mib * kMiB > kDeleteBytes)
                benchmark::RegisterBenchmark(("Delete10MB" + tail).c_str(), BM_Delete, e, mib)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> sizes{1, 10, 50};
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--sizes=", 0) == 0) {
            sizes.clear();
            for (const QByteArray& part : QByteArray::fromStdString(a.substr(8)).split(','))
                sizes.push_back(part.toInt());
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = int(args.size());
    QApplication app(count, args.data());
    benchmark::Initialize(&count, args.data());
    Register(sizes);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(reporter);
    benchmark::Shutdown();
    return 0;
}
