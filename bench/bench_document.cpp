// Typing in a document window of the main window, as a user meets it: the document's
// completion providers hear every change, its countdowns (completion, hints, the refresh
// tick) start again, the status bar follows the caret. It runs the typing case of the
// editor-control cases (bench/EditorCaseDriver.h): keys sent to the document's editor, each
// timed to the end of a forced repaint; the events a key left queued run between the keys,
// outside the timing, as they would while the user reaches for the next one.
// bench/peers/document.sh runs it beside the bare control (editor_cases --side=ours) and
// Kate's editor part on the same 2 MB PHP/HTML file.
//
//   bench_document [--case=typing-php|load-php|load-plain|typing-plain|oneline|typing-oneline|repaint-php]
//                  [--input=FILE] [--keys=N] [--series] [--callgrind[=keys|load|wrap|repaint]]
//   bench_document --case=idle [--documents=100] [--settle=20] [--seconds=60]
// Without --input the file is made from the lexer tests' PHP/HTML sample; the benchmark
// runner's --benchmark_min_time (scripts/bench.sh --smoke) asks for a short run.
// The idle case opens the program's own sources, leaves the window alone and reports the
// process's CPU time over the quiet stretch, with the timers that woke it on standard error.

#include "app/Glowny.h"
#include "editing/highlight/ecHyperlinkHighlighter.h"
#include "editing/highlight/ecSpellChecker.h"
#include "bench/IdleCase.h"
#include "bench/EditorCaseDriver.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "storage/database/LumConfig.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kInputBytes = 2'000'000;

class DocumentSide : public editorcases::Side {
public:
    DocumentSide()
    {
        window.SetExitMode(TfGlowny::ExitForInstaller);
        // The start window and the tips would wait in front of the documents, and a large
        // file is opened after a question: the user answers yes.
        if (TLumConfig* config = window.Config()) {
            config->SetValueBool(QStringLiteral("Program"), QStringLiteral("StartForm"), false);
            config->SetValueBool(QStringLiteral("Program"), QStringLiteral("Tips"), false);
        }
        TfGlowny::SetDialogRunner([](QDialog&) { return int(mrYes); });
    }
    QWidget* Window() override { return &window; }
    QWidget* KeyTarget() override { return okno ? static_cast<QWidget*>(okno->Edytor) : &window; }
    QWidget* PaintTarget() override { return okno ? okno->Edytor->viewport() : &window; }
    void SetHighlighting(const QString& fileName) override
    {
        name = fileName.isEmpty() ? QStringLiteral("x.txt") : fileName;
        wantLexer = !fileName.isEmpty();
    }
    void SetText(const QString& text) override
    {
        PrepareText(text.toUtf8());
        TakeText({});
    }
    // The file the document opens is written before the timing: the program opens files the
    // user has, it does not write them first.
    void PrepareText(const QByteArray& bytes) override
    {
        const QString path = user.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    void TakeText(const QByteArray&) override
    {
        const QString path = user.filePath(name);
        okno = window.OtworzPlik(path);
        if (!okno)
            qFatal("the main window did not open %s", qPrintable(path));
        CheckLexer();
        // The add-on highlighters scan the whole text in a pass that starts 200 ms after the
        // open and lets the application work every few milliseconds, so in the program it does
        // not hold the first paint up. Here an open slower than 200 ms would find the pass due
        // in these turns of the event loop and run all of it before the paint: the pass is
        // put off until they are done (BackgroundWork times it on its own).
        for (TCustomHighlighter* h : Highlighters())
            h->Timer()->stop();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        for (TCustomHighlighter* h : Highlighters())
            h->RunAnalysis();
    }
    double BackgroundWork() override
    {
        if (!okno)
            return -1;
        QElapsedTimer t;
        t.start();
        for (TCustomHighlighter* h : Highlighters()) {
            h->Timer()->stop();
            h->Analyze(false);
        }
        return double(t.nsecsElapsed()) / 1e6;
    }
    // The document's add-on highlighters, which scan the whole text after an open.
    std::array<TCustomHighlighter*, 2> Highlighters() const
    {
        return {okno->HyperlinkHighlighter, okno->ecSpellChecker};
    }
    void GoTo(int line, int column) override
    {
        okno->Edytor->Core()->SetCaretPos({column, line});
        okno->Edytor->Core()->ScrollCaret();
    }
    void SetWordWrap(bool on) override { okno->Edytor->SetWordWrap(on); }
    void Idle() override { QApplication::processEvents(); }
    TfGlowny& MainWindow() { return window; }

private:
    // A case set up for highlighting that opened its file as plain text would measure
    // plain text beside the peer's highlighted one: it stops here instead.
    void CheckLexer() const
    {
        const TSyntAnalyzer* lexer = okno->TextSource->SyntaxAnalyzer();
        if (wantLexer && !lexer) {
            const TSyntaxManager* library = window.SyntaxManager;
            qFatal("%s was opened without a lexer (lexer library %s, %d lexers)", qPrintable(name),
                   window.SyntaxManagerFileName.isEmpty() ? "not found" : qPrintable(window.SyntaxManagerFileName),
                   library ? library->AnalyzerCount() : 0);
        }
        std::fprintf(stderr, "%s: lexer %s\n", qPrintable(name),
                     lexer ? qPrintable(lexer->LexerName()) : "none");
    }

    // Fresh user folders, set before the window reads its settings: nothing of the user's
    // is read or written. The program's start makes them as on a first run (data/lexers
    // among them, where the shipped lexer library is copied); the shipped files are read
    // from data/ beside this program.
    struct UserFolders {
        QTemporaryDir dir;
        UserFolders()
        {
            qputenv("TALDRIX_USER_DIR", QFile::encodeName(dir.filePath(QStringLiteral("user"))));
            qputenv("TALDRIX_CONFIG_DIR", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
            SetFolders(PrepareFolders(QCoreApplication::applicationDirPath()));
        }
        QString filePath(const QString& name) const { return dir.filePath(name); }
    } user;
    QString name = QStringLiteral("x.txt");
    bool wantLexer = false;
    TfGlowny window;
    TfOkno* okno = nullptr;
};

// The lexer tests' PHP/HTML sample repeated to two megabytes, whole lines only.
QString MakeInput(const QTemporaryDir& dir)
{
    QFile sample(QStringLiteral(TALDRIX_BENCH_SAMPLE));
    if (!sample.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", TALDRIX_BENCH_SAMPLE);
    const QList<QByteArray> lines = sample.readAll().split('\n');
    QByteArray text;
    for (qsizetype i = 0; text.size() < kInputBytes; ++i)
        text += lines.at(i % lines.size()) + '\n';
    const QString path = dir.filePath(QStringLiteral("document2m.php"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Counts the timer events of the quiet stretch by who received them: the wake-ups left.
class TimerCount : public QObject {
public:
    QHash<QString, int> byReceiver;
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            QString name = QString::fromLatin1(receiver->metaObject()->className());
            if (!receiver->objectName().isEmpty())
                name += QLatin1Char(' ') + receiver->objectName();
            if (QObject* parent = receiver->parent())
                name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
            ++byReceiver[name];
        }
        return false;
    }
};

int IdleCase(DocumentSide& side, int argc, char** argv)
{
    using namespace idlecase;
    const idlecase::Options o = idlecase::ParseOptions(argc, argv);
    const int settleSeconds = o.settleSeconds, seconds = o.seconds;
    const QStringList files = ProgramSources(QStringLiteral(TALDRIX_BENCH_SOURCES), o.documents);

    TfGlowny& window = side.MainWindow();
    window.resize(editorcases::kWidth, editorcases::kHeight);
    window.show();
    RunLoopFor(2000);
    const double residentBefore = editorcases::ResidentMiB();
    for (const QString& f : files)
        if (!window.OtworzPlik(f))
            qFatal("the main window did not open %s", qPrintable(f));
    RunLoopFor(settleSeconds * 1000);

    TimerCount count;
    qApp->installEventFilter(&count);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuSeconds();
    const int passes0 = TActionList::UpdatePasses();
    RunLoopFor(seconds * 1000);
    const int passes = TActionList::UpdatePasses() - passes0;
    const double cpu = CpuSeconds() - cpu0;
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    qApp->removeEventFilter(&count);

    std::printf("RESULT\tidle\tCPU of one core, %d documents\tdocument\t%.3f\t%%\n", int(files.size()),
                100.0 * cpu / elapsed);
    // The main window's action states are brought up to date on an idle pass; an idle
    // program should run few.
    std::printf("RESULT\tidle\taction state passes a second\tdocument\t%.2f\tpasses\n", passes / elapsed);
    const double resident = editorcases::ResidentMiB();
    std::printf("RESULT\tidle\tresident memory\tdocument\t%.1f\tMiB\n", resident);
    std::printf("RESULT\tidle\tresident memory a document\tdocument\t%.2f\tMiB\n",
                (resident - residentBefore) / std::max<qsizetype>(files.size(), 1));
    // What one document window is made of: its objects by class.
    if (const QList<TfOkno*> oknos = window.findChildren<TfOkno*>(); !oknos.isEmpty()) {
        QHash<QString, int> byClass;
        const QList<QObject*> objects = oknos.first()->findChildren<QObject*>();
        for (const QObject* o : objects)
            ++byClass[QString::fromLatin1(o->metaObject()->className())];
        std::printf("RESULT\tidle\tobjects in a document window\tdocument\t%d\tobjects\n", int(objects.size()));
        std::vector<std::pair<int, QString>> classes;
        for (auto i = byClass.cbegin(); i != byClass.cend(); ++i)
            classes.emplace_back(i.value(), i.key());
        std::sort(classes.rbegin(), classes.rend());
        for (size_t i = 0; i < std::min<size_t>(classes.size(), 12); ++i)
            std::fprintf(stderr, "%8d objects  %s\n", classes[i].first, qPrintable(classes[i].second));
    }
    std::vector<std::pair<int, QString>> wakes;
    for (auto i = count.byReceiver.cbegin(); i != count.byReceiver.cend(); ++i)
        wakes.emplace_back(i.value(), i.key());
    std::sort(wakes.rbegin(), wakes.rend());
    for (const auto& [n, who] : wakes)
        std::fprintf(stderr, "%8d timer events  %s\n", n, qPrintable(who));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    editorcases::Options options = editorcases::ParseOptions(argc, argv);
    options.sideName = QStringLiteral("document");
    if (options.caseName.isEmpty())
        options.caseName = QStringLiteral("typing-php");
    if (options.caseName == QLatin1String("idle")) {
        DocumentSide side;
        return IdleCase(side, argc, argv);
    }
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--benchmark_min_time"))
            options.keys = 50;
    QTemporaryDir inputs;
    if (options.input.isEmpty())
        options.input = MakeInput(inputs);
    DocumentSide side;
    return editorcases::Driver(side, options).Run();
}
