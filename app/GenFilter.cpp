#include "app/GenFilter.h"

#include "engine/ecSyntAnal_library.h"

#include <QHash>
#include <QStringList>

// The lexer names stay what they are (stored files name lexers by them); only what the user
// reads is Polish. A name not listed, such as one of a lexer the user made, is shown as it is.
QString LexerCaption(const QString& Name)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("All files"), QStringLiteral("Wszystkie pliki")},
        {QStringLiteral("Batch"), QStringLiteral("Pliki wsadowe")},
        {QStringLiteral("Style sheets"), QStringLiteral("Arkusze stylów CSS")},
        {QStringLiteral("Diff"), QStringLiteral("Pliki różnic")},
        {QStringLiteral("HTML Documents"), QStringLiteral("Dokumenty HTML")},
        {QStringLiteral("INI"), QStringLiteral("Pliki INI")},
        {QStringLiteral("Java Script"), QStringLiteral("JavaScript")},
        {QStringLiteral("Makefile"), QStringLiteral("Pliki make")},
        {QStringLiteral("MySQL SQL"), QStringLiteral("MySQL")},
        {QStringLiteral("Shell"), QStringLiteral("Skrypty powłoki")},
    };
    return captions.value(Name, Name);
}

namespace {

// "Name (masks)" with the name in Polish; the masks stay.
QString PolishEntry(const QString& Caption)
{
    const qsizetype open = Caption.lastIndexOf(QStringLiteral(" ("));
    if (open < 0)
        return LexerCaption(Caption);
    return LexerCaption(Caption.left(open)) + Caption.mid(open);
}

}  // namespace

QString GenFilter(const QString& LibraryFilter)
{
    // Captions and masks alternate: every other piece is a caption to show in Polish.
    QStringList pieces = LibraryFilter.split(u'|');
    for (qsizetype i = 0; i < pieces.size(); i += 2)
        pieces[i] = PolishEntry(pieces[i]);
    const QString library = pieces.join(u'|');
    const QString filter = library + QStringLiteral("|Projekty Taldrix 2014|*.tx3");
    // The first entry lists every mask once, in the order first met; a caption without
    // parentheses (the projects') cannot be told from a mask list and is gathered with them.
    QStringList masks;
    for (const QString& piece : filter.split(u'|', Qt::SkipEmptyParts)) {
        if (piece.contains(u'('))
            continue;
        for (const QString& mask : piece.split(u';', Qt::SkipEmptyParts))
            if (!masks.contains(mask, Qt::CaseInsensitive))
                masks << mask;
    }
    return QStringLiteral("Obsługiwane pliki|") + masks.join(u';') + u'|' + filter +
           QStringLiteral("|Wszystkie pliki (*.*)|*.*");
}

QString GenFilter(const TSyntaxManager* Library)
{
    return GenFilter(Library ? Library->GetFilesFilter() : QStringLiteral("All files (*.*)|*.*"));
}
