// Typing in a document window of the main window, as a user meets it: the document's
// completion providers hear every change, its countdowns (completion, hints, the refresh
// tick) start again, the status bar follows the caret. It runs the typing case of the
// editor-control cases (bench/EditorCaseDriver.h): keys sent to the document's editor, each
// timed to the end of a forced repaint; the events a key left queued run between the keys,
// outside the timing, as they would while the user reaches for the next one.
// bench/peers/document.sh runs it beside the bare control (editor_cases --side=ours) and
// Kate's editor part on the same 2 MB PHP/HTML file.
//
//   bench_document [--case=typing-php] [--input=FILE] [--keys=N] [--series]
// Without --input the file is made from the lexer tests' PHP/HTML sample; the benchmark
// runner's --benchmark_min_time (scripts/bench.sh --smoke) asks for a short run.

#include "app/Glowny.h"
#include "bench/EditorCaseDriver.h"
#include "document/Okno.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppFolders.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kInputBytes = 2'000'000;

class DocumentSide : public editorcases::Side {
public:
    DocumentSide() { window.SetExitMode(TfGlowny::ExitForInstaller); }
    QWidget* Window() override { return &window; }
    QWidget* KeyTarget() override { return okno ? static_cast<QWidget*>(okno->Edytor) : &window; }
    QWidget* PaintTarget() override { return okno ? okno->Edytor->viewport() : &window; }
    void SetHighlighting(const QString& fileName) override
    {
        name = fileName.isEmpty() ? QStringLiteral("x.txt") : fileName;
    }
    void SetText(const QString& text) override
    {
        const QString path = user.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(path));
        f.close();
        okno = window.OtworzPlik(path);
        if (!okno)
            qFatal("the main window did not open %s", qPrintable(path));
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }
    void GoTo(int line, int column) override
    {
        okno->Edytor->Core()->SetCaretPos({column, line});
        okno->Edytor->Core()->ScrollCaret();
    }
    void SetWordWrap(bool on) override { okno->Edytor->SetWordWrap(on); }
    void Idle() override { QApplication::processEvents(); }

private:
    // Fresh user folders, set before the window reads its settings: nothing of the user's
    // is read or written.
    struct UserFolders {
        QTemporaryDir dir;
        UserFolders()
        {
            AppFolders folders = PrepareFolders(QCoreApplication::applicationDirPath());
            folders.dataFolder = dir.filePath(QStringLiteral("user/"));
            // The settings are written there when the window goes.
            QDir().mkpath(folders.dataFolder);
            SetFolders(folders);
        }
        QString filePath(const QString& name) const { return dir.filePath(name); }
    } user;
    QString name = QStringLiteral("x.txt");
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    editorcases::Options options = editorcases::ParseOptions(argc, argv);
    options.sideName = QStringLiteral("document");
    if (options.caseName.isEmpty())
        options.caseName = QStringLiteral("typing-php");
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--benchmark_min_time"))
            options.keys = 50;
    QTemporaryDir inputs;
    if (options.input.isEmpty())
        options.input = MakeInput(inputs);
    DocumentSide side;
    return editorcases::Driver(side, options).Run();
}
