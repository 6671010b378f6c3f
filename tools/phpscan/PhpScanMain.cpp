// taldrix-phpscan scan FILE...
//   Reads and scans each PHP file as the PHP provider does for an included file and prints
//   how many functions, classes and variables were collected.
// taldrix-phpscan complete FILE OFFSET PROGRAM_FOLDER [REPEAT]
//   Times the PHP provider's completion request on FILE with the caret at OFFSET (-1: the
//   end): the first request, which parses the include tree, and the median of REPEAT
//   (default 20) further ones, which parse the document's text again and only stat the
//   included files. Milliseconds, and the entries offered.

#include "document/TextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumPHPFile.h"
#include "document/providers/LumPHPParser.h"
#include "engine/ecMemoStrings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class FileView : public ITextView {
public:
    TSyntMemoStrings text;
    int caret = 0;
    QString fileName;

    const TSyntMemoStrings& Lines() const override { return text; }
    int CaretStrPos() const override { return caret; }
    int CaretPosToStrPos(TCaretPos) const override { return caret; }
    QString LanguageKeyAt(int) const override { return QStringLiteral("php"); }
    QString FileName() const override { return fileName; }
    QString Syntax() const override { return QStringLiteral("php"); }
};

int Scan(const QStringList& files)
{
    qint64 functions = 0, classes = 0, variables = 0;
    for (const QString& name : files) {
        TLumPHPFile f(nullptr);
        if (!f.ParseFile(name)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(name));
            return 1;
        }
        functions += qint64(f.Funkcje().size());
        classes += qint64(f.Klasy().size());
        variables += qint64(f.Zmienne().size());
    }
    std::printf("%lld functions, %lld classes, %lld variables\n", static_cast<long long>(functions),
                static_cast<long long>(classes), static_cast<long long>(variables));
    return 0;
}

int Complete(const QStringList& args)
{
    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    FileView view;
    view.fileName = QFileInfo(args[0]).absoluteFilePath();
    view.text.SetTextStr(QString::fromUtf8(file.readAll()));
    const int offset = args[1].toInt();
    view.caret = offset < 0 ? view.text.TextLength() : std::min(offset, view.text.TextLength());
    const int repeat = args.size() > 3 ? std::max(1, args[3].toInt()) : 20;

    CompletionProviders providers(args[2]);
    QStringList list, display;
    QElapsedTimer timer;
    timer.start();
    providers.PHPParser()->GetData(view, list, display, TCaretPos{});
    const double first = double(timer.nsecsElapsed()) / 1e6;
    std::vector<double> times;
    for (int r = 0; r < repeat; ++r) {
        timer.restart();
        providers.PHPParser()->GetData(view, list, display, TCaretPos{});
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("first %.2f ms, median %.2f ms, %lld entries, %zu sources\n", first, times[times.size() / 2],
                static_cast<long long>(list.size()), providers.PHPParser()->Pliki().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args[0] == u"scan")
        return Scan(args.mid(1));
    if (args.size() >= 4 && args[0] == u"complete")
        return Complete(args.mid(1));
    std::fprintf(stderr, "usage: taldrix-phpscan scan FILE... | complete FILE OFFSET PROGRAM_FOLDER [REPEAT]\n");
    return 2;
}
