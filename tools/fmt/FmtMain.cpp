// taldrix-fmt [--lang html|xml|php|css] [--css-one-line] [-o OUT] FILE
//   Formats FILE as the document window's formatting command does (the line break is the
//   file's own, CR LF when it has none) and writes the result to OUT or to the standard
//   output; FILE itself is never written. Exit status: 0 done, 1 unreadable or unwritable,
//   2 usage, 3 no formatter for the language, 4 result refused by the check.
// taldrix-fmt --compare LANG BEFORE AFTER
//   Runs the formatting check alone: 0 when AFTER reads as BEFORE does, 4 otherwise
//   (another formatter's output through the same check).

#include "document/PlainTextEditView.h"
#include "document/format/FormatCheck.h"
#include "document/format/LumFormatter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include "platform/AtomicFileWriter.h"

#include <cstdio>

namespace {

QString LanguageOf(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"htm" || suffix == u"html" || suffix == u"xhtml")
        return QStringLiteral("html");
    if (suffix == u"php" || suffix == u"phtml")
        return QStringLiteral("php");
    if (suffix == u"xml" || suffix == u"xsl" || suffix == u"xslt" || suffix == u"svg")
        return QStringLiteral("xml");
    if (suffix == u"css")
        return QStringLiteral("css");
    return suffix;
}

QString LineBreakOf(const QString& text)
{
    const qsizetype lf = text.indexOf(u'\n');
    const qsizetype cr = text.indexOf(u'\r');
    if (cr >= 0 && (lf < 0 || cr < lf))
        return cr + 1 < text.size() && text[cr + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    return lf >= 0 ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

bool Read(const QString& fileName, QString& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "taldrix-fmt: cannot read %s\n", qPrintable(fileName));
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: taldrix-fmt [--lang html|xml|php|css] [--css-one-line] [-o OUT] FILE\n"
                         "       taldrix-fmt --compare LANG BEFORE AFTER\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"--compare") {
        if (args.size() != 4)
            return Usage();
        QString before, after;
        if (!Read(args[2], before) || !Read(args[3], after))
            return 1;
        const QString language = args[1];
        bool same;
        if (language == u"css")
            same = FormatCheck::SameCss(before, after);
        else if (language == u"html" || language == u"php" || language == u"xml")
            same = FormatCheck::SameMarkup(before, after, language == u"xml");
        else
            return 3;
        return same ? 0 : 4;
    }

    QString language, output, input;
    bool oneLine = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--lang" && i + 1 < args.size())
            language = args[++i];
        else if (args[i] == u"-o" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == u"--css-one-line")
            oneLine = true;
        else if (input.isEmpty() && !args[i].startsWith(u'-'))
            input = args[i];
        else
            return Usage();
    }
    if (input.isEmpty())
        return Usage();
    if (!output.isEmpty() && QFileInfo(output).absoluteFilePath() == QFileInfo(input).absoluteFilePath()) {
        std::fprintf(stderr, "taldrix-fmt: the result is never written over the input\n");
        return 2;
    }
    QString text;
    if (!Read(input, text))
        return 1;
    if (language.isEmpty())
        language = LanguageOf(input);

    PlainTextEditView view;
    TLumFormatter formatter(view);
    formatter.CSS().OneLine = oneLine;
    QString result;
    switch (formatter.FormatText(language, text, LineBreakOf(text), result)) {
    case TLumFormatter::Outcome::Unsupported:
        std::fprintf(stderr, "taldrix-fmt: %s\n", qPrintable(FormatterMessages::Unsupported()));
        return 3;
    case TLumFormatter::Outcome::Refused:
        std::fprintf(stderr, "taldrix-fmt: %s\n", qPrintable(FormatterMessages::Refused()));
        return 4;
    case TLumFormatter::Outcome::Unchanged:
        result = text;
        break;
    case TLumFormatter::Outcome::Changed:
        break;
    }
    const QByteArray bytes = result.toUtf8();
    if (output.isEmpty()) {
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (QString error; !WriteFileAtomically(output, bytes, &error)) {
        std::fprintf(stderr, "taldrix-fmt: %s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
