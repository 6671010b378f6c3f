// taldrix-spell --make WORDS OUT.dic [TITLE [LANGUAGE]]
//     a word list in the program's format (UTF-8) from a file of words, one a line;
// taldrix-spell LIST.dic TEXT [--timing]
//     the words of TEXT that the list does not hold, one a line, as the spell checker marks
//     them in an editor (benchmarks).

#include "editing/highlight/ecDictionary.h"
#include "editing/highlight/ecSpellChecker.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int Usage()
{
    std::fputs("usage: taldrix-spell --make WORDS OUT.dic [TITLE [LANGUAGE]]\n"
               "       taldrix-spell LIST.dic TEXT [--timing]\n",
               stderr);
    return 2;
}

bool ReadFile(const QString& name, QByteArray& bytes)
{
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "taldrix-spell: cannot read %s\n", qPrintable(name));
        return false;
    }
    bytes = f.readAll();
    return true;
}

int Make(const QStringList& args)
{
    QByteArray words;
    if (!ReadFile(args.at(0), words))
        return 1;
    const QString title = args.value(2, QStringLiteral("Dictionary"));
    const QString language = args.value(3);
    // The words become a list in the format; reading sorts them into list order.
    QByteArray text = "\xEF\xBB\xBF" + WordListHeader(title, language).toUtf8() + "\r\n" + words;
    TecDictionaryWords list(nullptr);
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    list.LoadFromDevice(in, args.at(1));
    try {
        list.Save(args.at(1));
    } catch (const Exception& e) {
        std::fprintf(stderr, "taldrix-spell: %s\n", qPrintable(e.Message()));
        return 1;
    }
    std::fprintf(stderr, "%d words\n", list.Count());
    return 0;
}

int Check(const QStringList& args, bool timing)
{
    QElapsedTimer clock;
    clock.start();
    TecDictionary dict;
    TecDictionaryWords* list = dict.Add(QStringLiteral("list"), args.at(0));
    if (!list->Active()) {
        std::fprintf(stderr, "taldrix-spell: cannot read %s\n", qPrintable(args.at(0)));
        return 1;
    }
    const qint64 loaded = clock.elapsed();
    QByteArray bytes;
    if (!ReadFile(args.at(1), bytes))
        return 1;
    TSyntMemoCore editor;
    editor.SetText(QString::fromUtf8(bytes));
    TecSpellChecker checker;
    checker.SetAutoRun(false);
    checker.SetEditor(&editor);
    checker.SetDictionary(&dict);
    clock.restart();
    checker.Analyze(false);
    const qint64 checked = clock.elapsed();

    QTextStream out(stdout);
    const QString& text = editor.Lines()->GetTextStr();
    for (int i = 0; i < checker.Ranges().Count(); ++i)
        out << QStringView(text).mid(checker.Ranges()[i]->StartPos(), checker.Ranges()[i]->Size()) << '\n';
    out.flush();
    if (timing)
        std::fprintf(stderr, "words %d, load %lld ms, check %lld ms, marked %d\n", list->Count(), loaded, checked,
                     checker.Ranges().Count());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--make") {
        args.removeFirst();
        return args.size() >= 2 && args.size() <= 4 ? Make(args) : Usage();
    }
    const bool timing = args.removeAll(QStringLiteral("--timing")) > 0;
    return args.size() == 2 ? Check(args, timing) : Usage();
}
