// taldrix-complete html|css|javascript|xml|xml-path FILE OFFSETS PROGRAM_FOLDER [REPEAT]
// Times what a completion request costs: a document window's providers (vocabularies from
// PROGRAM_FOLDER/data/sfiles/) answer GetData with the caret at each offset listed in the
// OFFSETS file (one per line), starting from a document they have not scanned yet. Prints
// the median over REPEAT (default 5) passes in milliseconds and the entries offered.
// xml-path asks the XML provider for the element path instead (an offset of -1 is the
// text's end) and counts the names on the paths.

#include "document/PlainTextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumHTMLParser.h"
#include "document/providers/LumXMLParser.h"
#include "engine/ecMemoStrings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QStringList modes{"html", "css", "javascript", "xml", "xml-path"};
    if (args.size() < 4 || !modes.contains(args[0])) {
        std::fprintf(stderr, "usage: taldrix-complete html|css|javascript|xml|xml-path FILE OFFSETS PROGRAM_FOLDER "
                             "[REPEAT]\n");
        return 2;
    }
    const bool pathMode = args[0] == u"xml-path";
    QFile file(args[1]);
    QFile offsetsFile(args[2]);
    if (!file.open(QIODevice::ReadOnly) || !offsetsFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s or %s\n", qPrintable(args[1]), qPrintable(args[2]));
        return 1;
    }
    PlainTextView view;
    view.key = pathMode ? QStringLiteral("xml") : args[0];
    view.text.SetTextStr(QString::fromUtf8(file.readAll()));
    std::vector<int> offsets;
    for (const QByteArray& line : offsetsFile.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            offsets.push_back(line.trimmed().toInt());
    const int repeat = args.size() > 4 ? std::max(1, args[4].toInt()) : 5;

    std::vector<double> times;
    qint64 entries = 0;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        CompletionProviders providers(args[3]);
        QStringList list, display;
        entries = 0;
        for (int offset : offsets) {
            view.caret = offset < 0 ? view.text.TextLength() : offset;
            if (pathMode) {
                const QString path = providers.XMLParser()->GetPath(view);
                entries += path.isEmpty() ? 0 : path.count(QStringLiteral(" :: ")) + 1;
            } else {
                providers.GetData(view.key, view, list, display, TCaretPos{});
                entries += list.size();
            }
        }
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f %lld\n", times[times.size() / 2], static_cast<long long>(entries));
    return 0;
}
