#include "app/StatusTexts.h"

#include "app/GenFilter.h"
#include "document/DocumentView.h"
#include "engine/ecMemoStrings.h"
#include "storage/FtpUrl.h"
#include "storage/LumInlineUtils.h"

QString CaretPanelText(TCaretPos Caret, int Offset)
{
    return QString::asprintf("  %d:%d [%dd %xh]", Caret.X + 1, Caret.Y + 1, Offset, unsigned(Offset));
}

QString CharBeforeCaretText(const TSyntMemoStrings& Lines, int Offset)
{
    const QChar c = Lines.Chars(Offset);
    if (c.unicode() == 0)
        return QStringLiteral("---");
    if (c == u'\r' || c == u'\n')
        return QStringLiteral("[ ] %1 $%2").arg(c.unicode()).arg(c.unicode(), 0, 16);
    // Half a surrogate pair is no character: the pair it belongs to is shown instead.
    QString shown(c);
    char32_t code = c.unicode();
    if (c.isLowSurrogate() && Lines.Chars(Offset - 1).isHighSurrogate()) {
        shown.prepend(Lines.Chars(Offset - 1));
        code = QChar::surrogateToUcs4(Lines.Chars(Offset - 1), c);
    } else if (c.isHighSurrogate() && Lines.Chars(Offset + 1).isLowSurrogate()) {
        shown.append(Lines.Chars(Offset + 1));
        code = QChar::surrogateToUcs4(c, Lines.Chars(Offset + 1));
    }
    // All three at once: a shown "%1" is the character itself, not a place for the next.
    return QStringLiteral("[%1] %2 $%3").arg(shown, QString::number(uint(code)), QString::number(uint(code), 16));
}

QString LexerPanelText(const QString& LexerName)
{
    if (LexerName.isEmpty())
        return QStringLiteral("---");
    QString name = StripAmpersands(LexerName);
    const qsizetype group = name.indexOf(QLatin1String("::"));
    if (group >= 0)
        name = name.mid(group + 2);
    return LexerCaption(name);
}

QString LineBreakText(int TextFormat)
{
    switch (TextFormat) {
    case tfCR_NL:
        return QStringLiteral("CR NL (Win)");
    case tfCR:
        return QStringLiteral("CR (Mac)");
    case tfNL:
        return QStringLiteral("NL (Unix)");
    default:
        return QStringLiteral("Domyślny");
    }
}

QString DocumentMessage(const IDocumentView& Document)
{
    QString extra;
    if (Document.SearchSelCount() > 0)
        extra = QStringLiteral("Zaznaczono: ") + QString::number(Document.SearchSelCount());
    if (Document.SystemAutoReplace()) {
        extra += QStringLiteral(" MultiReplace");
        if (Document.ObszarStart() > 0 && Document.ObszarEnd() > 0)
            extra += QStringLiteral("[obszar]");
    }
    const int start = Document.SelStart();
    const int length = Document.SelLength();
    if (length < 1) {
        if (!extra.isEmpty())
            return extra;
        // A notice about the file is not repeated here: the document shows it whole above
        // its text, where the panel could show only its first words.
        return u'(' + FormatFileSize(Document.Lines().TextLength()) + QStringLiteral(") ") +
               FTPHidenPassword(Document.ShowName());
    }
    QString message = QStringLiteral("Start:%1, Stop: %2, Len: %3").arg(start + 1).arg(start + length + 1).arg(length);
    if (!extra.isEmpty())
        message += QStringLiteral(", ") + extra;
    return message;
}
